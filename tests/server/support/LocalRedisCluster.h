#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/support/ChildProcess.h"
#include "support/TempFolder.h"

namespace rollway::testing {

// A Redis Cluster of redis-server processes on free loopback ports, each node's bus port beside
// its data port, made with redis-cli --cluster create; every process is stopped when it goes.
class LocalRedisCluster {
 public:
  LocalRedisCluster(int masters, int replicasPerMaster, int nodeTimeoutMs);
  ~LocalRedisCluster();
  LocalRedisCluster(const LocalRedisCluster&) = delete;
  LocalRedisCluster& operator=(const LocalRedisCluster&) = delete;

  // "redis-cluster://127.0.0.1:P1,127.0.0.1:P2,...", every node a seed.
  std::string Url() const;
  const std::vector<int>& Ports() const { return ports_; }
  // The ports of the live nodes that are masters now.
  std::vector<int> Masters();
  // The port of the master serving the slot, as the live nodes see it; 0 if none does.
  int MasterOfSlot(int slot);
  std::string NodeId(int port);

  void Kill(int port);
  // Starts a killed node again; it comes back as a replica if another took over its slots.
  void Restart(int port);
  bool Alive(int port);
  // True once every live node reports the cluster ok and every slot is served by a live master
  // in every live node's view; false if that takes longer than the timeout.
  bool WaitReady(std::chrono::milliseconds timeout);

  // Moving a slot the way redis-cli --cluster reshard does, in its three steps.
  void BeginMigration(int slot, int from, int to);
  // Moves the keys of the slot that are still on `from`; returns how many it moved.
  int MigrateKeys(int slot, int from, int to);
  void FinishMigration(int slot, int to);

 private:
  bool Ready();
  // False if the node did not start, or another process answers on its port.
  bool StartNode(size_t index);
  std::filesystem::path NodeFolder(int port) const;

  int nodeTimeoutMs_;
  TempFolder folder_;
  std::vector<int> ports_;
  std::vector<std::unique_ptr<ChildProcess>> nodes_;
};

}  // namespace rollway::testing
