#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/redis/RedisReply.h"
#include "server/support/ChildProcess.h"

namespace rollway::testing {

// A redis-server of the test's own, on a free loopback port, keeping its files in `folder`.
class RedisProcess {
 public:
  // With `appendOnly`, every write goes to an append-only file synced once a second.
  // `extraArguments` go to redis-server as they are ("--replicaof", HOST, PORT).
  RedisProcess(std::filesystem::path folder, bool appendOnly = false,
               std::vector<std::string> extraArguments = {});
  ~RedisProcess();

  int Port() const { return port_; }
  std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
  // Starts again on the same port and folder after a Kill.
  void Start();
  void Kill(int signalNumber);
  // Runs commands on a connection of its own.
  std::vector<server::RedisReply> Run(const std::vector<std::vector<std::string>>& commands) const;
  // Every key, through SCAN.
  std::vector<std::string> Keys() const;

 private:
  // Starts the node and waits until it is ready on the port; false if it did not get there, or
  // if what answers there is another test's node.
  bool TryStart();
  bool Ours() const;

  std::filesystem::path folder_;
  bool appendOnly_;
  std::vector<std::string> extraArguments_;
  int port_;
  std::unique_ptr<ChildProcess> process_;
};

// A loopback port nothing listens on right now.
int FreePort();

}  // namespace rollway::testing
