/*
 * Runs a Redis Cluster on loopback for tests that need failover or moving slots. The constructor
 * finds port pairs, starts a node on each, has redis-cli join them and then waits until the nodes
 * agree on the slots. ports_ and nodes_ run in parallel: index i is the same node in both, and a
 * killed node keeps its entry so that Restart can find it. The state of the cluster is not cached
 * but asked of the live nodes each time. A slot moves with BeginMigration, MigrateKeys, then
 * FinishMigration.
 */
#include "server/support/LocalRedisCluster.h"

#include <set>
#include <stdexcept>
#include <thread>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/support/NodeCommand.h"

namespace rollway::testing {
namespace {

// Slots run from 0 to 16383; Ready compares the slots covered in a node's view with this count.
constexpr int kSlots = 16384;

// A socket bound to 127.0.0.1:port (0: any free port), or -1.
int BindLoopback(int port) {
  // SOCK_CLOEXEC keeps a child started meanwhile from inheriting the socket and holding the port.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  // Binding without listening is enough to find out whether the port is taken, and to hold it
  // until the socket is closed.
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int PortOf(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// Data ports P whose bus port P + 1 is free too; the sockets are held until all are found so that
// no two pairs overlap.
std::vector<int> FreePortPairs(int count) {
  std::vector<int> held;
  std::vector<int> ports;
  while (static_cast<int>(ports.size()) < count) {
    const int data = BindLoopback(0);
    if (data < 0) throw std::runtime_error("no free loopback port");
    held.push_back(data);
    const int port = PortOf(data);
    // The last port has no P + 1. The socket stays in held, so the system cannot offer the same
    // port again in the next round.
    if (port >= 65535) continue;
    const int bus = BindLoopback(port + 1);
    // With 40000 free but 40001 taken, 40000 stays held and is not added to ports.
    if (bus < 0) continue;
    held.push_back(bus);
    ports.push_back(port);
  }
  // From here on another process can take the ports, which is why the constructor retries with new
  // ones.
  for (const int fd : held) close(fd);
  return ports;
}

std::string Loopback(int port) { return "127.0.0.1:" + std::to_string(port); }

// The master port of each slot range in a CLUSTER SLOTS reply, as (first, last, port).
struct SlotRange {
  long long first;
  long long last;
  int port;
};
std::vector<SlotRange> SlotRanges(int port) {
  std::vector<SlotRange> ranges;
  const ReplyPtr reply = NodeCommand(port, {"CLUSTER", "SLOTS"});
  // An unreachable node or an error reply gives no ranges, which Ready counts as zero covered
  // slots.
  if (!reply || reply->type != REDIS_REPLY_ARRAY) return ranges;
  for (size_t i = 0; i < reply->elements; ++i) {
    const redisReply* entry = reply->element[i];
    // An entry holds the first slot, the last slot, the master and then its replicas; a node is
    // itself an array with its port second. Entries too short for that are skipped.
    if (entry->elements < 3 || entry->element[2]->elements < 2) continue;
    ranges.push_back({entry->element[0]->integer, entry->element[1]->integer,
                      static_cast<int>(entry->element[2]->element[1]->integer)});
  }
  return ranges;
}

}  // namespace

LocalRedisCluster::LocalRedisCluster(int masters, int replicasPerMaster, int nodeTimeoutMs)
    : nodeTimeoutMs_(nodeTimeoutMs) {
  // Three masters with one replica each need 3 * (1 + 1) = 6 pairs.
  ports_ = FreePortPairs(masters * (1 + replicasPerMaster));
  nodes_.resize(ports_.size());
  for (size_t i = 0; i < ports_.size(); ++i) {
    // A test running beside this one may have taken the port meanwhile: another one, then.
    for (int attempt = 0; !StartNode(i); ++attempt) {
      // The check follows a failed start, so a node gets six starts, on its first port and five
      // replacements, before this throws.
      if (attempt == 5) throw std::runtime_error("redis-server did not start; see its log");
      ports_[i] = FreePortPairs(1).front();
    }
  }
  std::vector<std::string> create{"redis-cli", "--cluster", "create"};
  for (const int port : ports_) create.push_back(Loopback(port));
  create.insert(create.end(),
                {"--cluster-replicas", std::to_string(replicasPerMaster), "--cluster-yes"});
  ChildProcess creating(create);
  // Reading comes before Wait, which has no timeout: redis-cli could block on a full pipe and then
  // never end.
  const std::string said = creating.ReadAll(std::chrono::seconds(30));
  const int status = creating.Wait();
  // A successful exit of redis-cli is not enough, as the nodes may still differ in their views;
  // WaitReady settles that.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !WaitReady(std::chrono::seconds(20))) {
    throw std::runtime_error("the cluster did not form:\n" + said);
  }
}

LocalRedisCluster::~LocalRedisCluster() {
  // A node that was already killed is no problem here, since Stop sends nothing once the child is
  // reaped.
  for (auto& node : nodes_) node->Stop(SIGKILL);
}

std::string LocalRedisCluster::Url() const {
  std::string url = "redis-cluster://";
  for (size_t i = 0; i < ports_.size(); ++i) url += (i ? "," : "") + Loopback(ports_[i]);
  return url;
}

std::vector<int> LocalRedisCluster::Masters() {
  std::vector<int> masters;
  for (const int port : ports_) {
    // Dead nodes are passed over first, which spares a connection attempt to a port nobody serves.
    if (!Alive(port)) continue;
    const ReplyPtr role = NodeCommand(port, {"ROLE"});
    if (role && role->type == REDIS_REPLY_ARRAY && role->elements > 0 &&
        std::string(role->element[0]->str) == "master") {
      masters.push_back(port);
    }
  }
  return masters;
}

// The first live master whose view includes the slot decides. The port comes from that view, so
// during a failover it can differ from what other nodes say.
int LocalRedisCluster::MasterOfSlot(int slot) {
  for (const int port : Masters()) {
    for (const auto& range : SlotRanges(port)) {
      if (slot >= range.first && slot <= range.last) return range.port;
    }
  }
  return 0;
}

std::string LocalRedisCluster::NodeId(int port) { return NodeText(port, {"CLUSTER", "MYID"}); }

// Stop also waits for the process to end, so Alive is false as soon as this returns. A port
// outside the cluster does nothing.
void LocalRedisCluster::Kill(int port) {
  for (size_t i = 0; i < ports_.size(); ++i) {
    if (ports_[i] == port) nodes_[i]->Stop(SIGKILL);
  }
}

void LocalRedisCluster::Restart(int port) {
  for (size_t i = 0; i < ports_.size(); ++i) {
    // A node that still runs is left alone. StartNode uses the same port and so the same folder.
    if (ports_[i] == port && !nodes_[i]->Running() && !StartNode(i)) {
      throw std::runtime_error("redis-server on " + Loopback(port) + " did not start again");
    }
  }
}

bool LocalRedisCluster::StartNode(size_t index) {
  const int port = ports_[index];
  const auto dir = NodeFolder(port);
  std::filesystem::create_directories(dir);
  // The node's own nodes.conf brings a restarted node back into the cluster it was part of.
  nodes_[index] =
      std::make_unique<ChildProcess>(std::vector<std::string>{"redis-server",
                                                              "--bind",
                                                              "127.0.0.1",
                                                              "--port",
                                                              std::to_string(port),
                                                              "--cluster-enabled",
                                                              "yes",
                                                              "--cluster-port",
                                                              std::to_string(port + 1),
                                                              "--cluster-config-file",
                                                              (dir / "nodes.conf").string(),
                                                              "--cluster-node-timeout",
                                                              std::to_string(nodeTimeoutMs_),
                                                              "--dir",
                                                              dir.string(),
                                                              "--save",
                                                              "",
                                                              "--appendonly",
                                                              "no",
                                                              "--logfile",
                                                              (dir / "redis.log").string()});
  // Answering is not enough: the node on the port has to be this one, with this folder.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Ends early when the process quits, as it does when the port is already in use.
  while (nodes_[index]->Running() && std::chrono::steady_clock::now() < deadline) {
    const ReplyPtr folder = NodeCommand(port, {"CONFIG", "GET", "dir"});
    if (folder && folder->type == REDIS_REPLY_ARRAY && folder->elements == 2) {
      // Redis reports its real working directory, so the path is made canonical too; a symbolic
      // link in the temporary path would otherwise never compare equal.
      if (folder->element[1]->str == std::filesystem::canonical(dir).string()) return true;
      // Another folder means that another node holds the port, and waiting longer would not change
      // that.
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Killed and reaped, so that the next attempt can replace the entry.
  nodes_[index]->Stop(SIGKILL);
  return false;
}

bool LocalRedisCluster::Alive(int port) {
  for (size_t i = 0; i < ports_.size(); ++i) {
    if (ports_[i] == port) return nodes_[i]->Running();
  }
  return false;
}

// Ready is asked before the time is checked, so even a zero timeout gets one look.
bool LocalRedisCluster::WaitReady(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!Ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Compares the view of each live node with the processes that really run, then checks that the
// replicas are in sync. Any doubt gives false, and WaitReady asks again.
bool LocalRedisCluster::Ready() {
  std::set<int> live;
  for (const int port : ports_) {
    if (Alive(port)) live.insert(port);
  }
  const std::vector<int> masters = Masters();
  for (const int port : live) {
    if (NodeText(port, {"CLUSTER", "INFO"}).find("cluster_state:ok") == std::string::npos) {
      return false;
    }
    long long covered = 0;
    std::set<int> owners;
    for (const auto& range : SlotRanges(port)) {
      // This node still names a dead master, so it has not heard of the failover yet.
      if (!live.contains(range.port)) return false;
      // Both ends count. With three masters, 0-5460, 5461-10922 and 10923-16383 give 5461 + 5462 +
      // 5461 = 16384.
      covered += range.last - range.first + 1;
      owners.insert(range.port);
    }
    // A master that serves nothing in some view is a restarted one still to become a replica.
    if (covered != kSlots || owners.size() != masters.size()) return false;
  }
  // A replica that has not finished its first sync would lose what it is sent meanwhile.
  for (const int port : live) {
    const std::string info = NodeText(port, {"INFO", "replication"});
    if (info.find("role:slave") != std::string::npos &&
        info.find("master_link_status:up") == std::string::npos) {
      return false;
    }
  }
  return true;
}

void LocalRedisCluster::BeginMigration(int slot, int from, int to) {
  const std::string slotText = std::to_string(slot);
  // The target is prepared first: once the source is migrating, it redirects clients there for
  // keys it no longer has.
  NodeText(to, {"CLUSTER", "SETSLOT", slotText, "IMPORTING", NodeId(from)});
  NodeText(from, {"CLUSTER", "SETSLOT", slotText, "MIGRATING", NodeId(to)});
}

// Takes at most 1000 keys a call, so a fuller slot needs repeated calls until 0 comes back: 1500
// keys give 1000, 500, 0.
int LocalRedisCluster::MigrateKeys(int slot, int from, int to) {
  const ReplyPtr keys =
      NodeCommand(from, {"CLUSTER", "GETKEYSINSLOT", std::to_string(slot), "1000"});
  if (!keys || keys->elements == 0) return 0;
  // The 5000 is a timeout in milliseconds and stays below the ten seconds that NodeCommand waits
  // for a reply.
  std::vector<std::string> migrate{"MIGRATE", "127.0.0.1", std::to_string(to), "", "0",
                                   "5000",    "KEYS"};
  for (size_t i = 0; i < keys->elements; ++i) migrate.emplace_back(keys->element[i]->str);
  const std::string answer = NodeText(from, migrate);
  // An unreachable source gives "" and ends here too, as does NOKEY, the answer when none of the
  // keys exist any more.
  if (answer != "OK") throw std::runtime_error("MIGRATE failed: " + answer);
  return static_cast<int>(keys->elements);
}

void LocalRedisCluster::FinishMigration(int slot, int to) {
  const std::string slotText = std::to_string(slot);
  const std::string target = NodeId(to);
  // The target first, so that it owns the slot before the source lets it go.
  NodeText(to, {"CLUSTER", "SETSLOT", slotText, "NODE", target});
  // The source is among these masters; the target is skipped because it was told above.
  for (const int port : Masters()) {
    if (port != to) NodeText(port, {"CLUSTER", "SETSLOT", slotText, "NODE", target});
  }
}

// The folder depends on the port alone, so a restarted node finds its old nodes.conf and a node
// moved to a new port starts with none.
std::filesystem::path LocalRedisCluster::NodeFolder(int port) const {
  return folder_.Path() / std::to_string(port);
}

}  // namespace rollway::testing
