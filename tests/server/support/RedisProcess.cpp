/*
 * Runs a single redis-server for a test and talks to it. The constructor and Start both go through
 * TryStart, which launches the process and polls Ours until the node on the port answers with this
 * folder. The constructor moves to another port when that fails, while Start keeps the port. Run
 * opens a new connection for a batch of commands, and both Ours and Keys are built on it.
 */
#include "server/support/RedisProcess.h"

#include <csignal>
#include <stdexcept>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/redis/RedisConnection.h"
#include "server/redis/RedisUnavailable.h"

namespace rollway::testing {

// Port 0 in the address lets the system choose, and getsockname tells which it was. Closing the
// socket gives the port up again, so it is not reserved for the caller.
int FreePort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

RedisProcess::RedisProcess(std::filesystem::path folder, bool appendOnly,
                           std::vector<std::string> extraArguments)
    : folder_(std::move(folder)),
      appendOnly_(appendOnly),
      extraArguments_(std::move(extraArguments)),
      port_(FreePort()) {
  // A test running beside this one may take the port between FreePort and the bind.
  for (int attempt = 0; !TryStart(); ++attempt) {
    // Checked after a failed start, so the sixth failure throws.
    if (attempt == 5) throw std::runtime_error("redis-server did not start; see its log");
    port_ = FreePort();
  }
}

RedisProcess::~RedisProcess() = default;

// Has to follow a Kill: TryStart launches the new process before the old one is released, and a
// running one would still hold the port. There is no change of port, as Url may already have been
// handed out.
void RedisProcess::Start() {
  if (!TryStart()) {
    throw std::runtime_error("redis-server did not start on port " + std::to_string(port_));
  }
}

bool RedisProcess::Ours() const {
  try {
    // PING answers only once the data is loaded; the folder tells this node from another's.
    const auto replies = Run({{"PING"}, {"CONFIG", "GET", "dir"}});
    const auto& pair = replies[1].elements();
    return replies[0].text() == "PONG" && pair.size() == 2 &&
           std::filesystem::equivalent(pair[1].text(), folder_);
  } catch (const server::RedisUnavailable&) {
    // TryStart takes false as not ready yet and asks again, until the process ends or its attempts
    // run out.
    return false;
  } catch (const std::filesystem::filesystem_error&) {
    return false;
  }
}

bool RedisProcess::TryStart() {
  std::vector<std::string> arguments = {"redis-server",
                                        "--port",
                                        std::to_string(port_),
                                        "--bind",
                                        "127.0.0.1",
                                        "--dir",
                                        folder_.string(),
                                        "--save",
                                        "",
                                        "--appendonly",
                                        appendOnly_ ? "yes" : "no",
                                        "--appendfsync",
                                        "everysec",
                                        "--daemonize",
                                        "no",
                                        "--logfile",
                                        (folder_ / "redis.log").string()};
  arguments.insert(arguments.end(), extraArguments_.begin(), extraArguments_.end());
  process_ = std::make_unique<ChildProcess>(arguments);
  // 200 rounds of 25 ms allow about five seconds, plus the time the checks take. A process that
  // quits, for instance because the port is taken, ends the loop at once.
  for (int attempt = 0; attempt < 200 && process_->Running(); ++attempt) {
    if (Ours()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  process_->Stop(SIGKILL);
  return false;
}

// Returns after the process has ended, so that Start can follow directly.
void RedisProcess::Kill(int signalNumber) { process_->Stop(signalNumber); }

std::vector<server::RedisReply> RedisProcess::Run(
    const std::vector<std::vector<std::string>>& commands) const {
  server::RedisConnection connection({"127.0.0.1", port_});
  for (const auto& command : commands) {
    connection.Append(command);
  }
  std::vector<server::RedisReply> replies;
  // The commands are queued first and their replies read together, in the order sent; Ours relies
  // on that for replies[0] and replies[1].
  connection.Read(commands.size(), replies);
  return replies;
}

std::vector<std::string> RedisProcess::Keys() const {
  std::vector<std::string> keys;
  std::string cursor = "0";
  do {
    // A new connection per round works because the position of the scan is in the cursor, not in
    // the connection.
    const server::RedisReply reply = Run({{"SCAN", cursor, "COUNT", "1000"}}).front();
    cursor = reply.elements().at(0).text();
    for (const server::RedisReply& key : reply.elements().at(1).elements()) {
      // SCAN may return a key more than once, and duplicates are kept, so the size of the result
      // is not an exact count.
      keys.push_back(key.text());
    }
  } while (cursor != "0");
  return keys;
}

}  // namespace rollway::testing
