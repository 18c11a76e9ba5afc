/*
 * Runs commands on a Redis cluster by finding the master of a key's slot and following the nodes
 * when slots move. Run handles one slot with redirections and retries; RunBatches sends many
 * batches at once and hands what fails to Run. Both start from a shared, immutable slot map that
 * CurrentMap returns and Refresh replaces, so a call keeps a consistent map while another thread
 * installs a newer one. Connections come from one pool per node, made on first use.
 */
#include "server/redis/ClusterRedis.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "server/redis/ClusterRedirect.h"
#include "server/redis/HashSlot.h"
#include "server/redis/RedisUnavailable.h"

namespace rollway::server {
namespace {

// A resharding sends a call on once or twice; more means the nodes disagree.
constexpr int kMaxRedirects = 5;
// Retries pause 20, 40 and 80 ms: a call gives up well before a failover ends (about twice the
// node timeout) and answers 503 instead of holding its client.
constexpr int kMaxRetries = 3;

void PauseBeforeRetry(int retry) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20) * (1 << retry));
}

using Command = std::vector<std::string>;

// Replies come back in the order of the commands. Pointers let a batch mix the caller's commands
// with ASKING and WAIT without copying them.
std::vector<RedisReply> Pipeline(ConnectionPool& pool,
                                 const std::vector<const Command*>& commands) {
  std::vector<RedisReply> replies;
  pool.With([&](RedisConnection& connection) {
    // If the pool calls this again, replies left by the earlier attempt must not stay in front of
    // the new ones.
    replies.clear();
    for (const Command* command : commands) connection.Append(*command);
    connection.Read(commands.size(), replies);
  });
  return replies;
}

RedisReply Ask(ConnectionPool& pool, const Command& command) {
  return Pipeline(pool, {&command}).front();
}

// WAIT answers how many replicas have the writes made earlier on the same connection, waiting at
// most 100 ms, so it has to travel in the same pipeline as those writes.
Command WaitFor(int replicaAcks) { return {"WAIT", std::to_string(replicaAcks), "100"}; }

const Command kAsking = {"ASKING"};

}  // namespace

ClusterRedis::ClusterRedis(std::vector<RedisEndpoint> seeds) : seeds_(std::move(seeds)) {}

// Each round sends the commands still pending to one node, stores the settled replies at their
// original places and keeps the rest for the next round. It ends when none is pending or throws
// RedisUnavailable. No commands means no round and an empty result.
std::vector<RedisReply> ClusterRedis::Run(std::string_view slotKey,
                                          const std::vector<std::vector<std::string>>& commands,
                                          int replicaAcks) {
  const int slot = HashSlot(slotKey);
  std::vector<RedisReply> replies(commands.size());
  std::vector<size_t> pending(commands.size());
  std::iota(pending.begin(), pending.end(), size_t{0});
  std::shared_ptr<const SlotMap> map = CurrentMap();
  // Empty means the map decides; a redirection fills it and so overrides the map for the next
  // round.
  std::optional<RedisEndpoint> target;
  bool asking = false;
  int redirects = 0;
  int retries = 0;
  // The lowest count of any round, starting at the maximum so that the first WAIT reply replaces
  // it.
  long long acked = std::numeric_limits<long long>::max();
  const Command wait = WaitFor(replicaAcks);
  // Three failures are retried and the fourth throws. A redirection's target is forgotten, so that
  // the next round starts from the refreshed map.
  const auto retryOrThrow = [&](const std::string& why) {
    if (retries == kMaxRetries)
      throw RedisUnavailable("redis cluster, slot " + std::to_string(slot) + ": " + why);
    PauseBeforeRetry(retries++);
    map = Refresh(map, nullptr);
    target.reset();
    asking = false;
  };
  while (!pending.empty()) {
    if (!target) {
      const RedisEndpoint* master = map->MasterOf(slot);
      if (master == nullptr) {
        retryOrThrow("no master serves it");
        continue;
      }
      target = *master;
    }
    // Each command of a migrating slot needs its own ASKING: the flag lasts one command.
    std::vector<const Command*> batch;
    for (const size_t i : pending) {
      if (asking) batch.push_back(&kAsking);
      batch.push_back(&commands[i]);
    }
    if (replicaAcks > 0) batch.push_back(&wait);
    std::vector<RedisReply> got;
    try {
      // A connection lost midway leaves the whole round pending, so commands the node had already
      // carried out are sent again.
      got = Pipeline(PoolOf(*target), batch);
    } catch (const RedisUnavailable& unreachable) {
      retryOrThrow(unreachable.what());
      continue;
    }
    std::vector<size_t> again;
    std::optional<ClusterRedirect> redirect;
    std::string retryWhy;
    size_t k = 0;
    // `k` walks the replies beside the pending commands. With ASKING each command has two replies:
    // for two commands they are OK, first, OK, second, and `k` reads places 1 and 3.
    for (const size_t i : pending) {
      if (asking) ++k;
      const ClusterRedirect what = ClusterRedirect::Of(got[k], *target);
      if (what.kind == ClusterRedirect::Kind::None) {
        replies[i] = std::move(got[k++]);
        continue;
      }
      again.push_back(i);
      if (what.kind == ClusterRedirect::Kind::Retry) {
        retryWhy = got[k].text();
      } else if (!redirect) {
        // The first redirection stands for the round, since all its commands share a slot. It also
        // takes precedence over a retry.
        redirect = what;
      }
      ++k;
    }
    // A round in which no command ran says nothing about replicas, so its WAIT is ignored.
    // Otherwise the last reply is the WAIT's.
    if (replicaAcks > 0 && again.size() < pending.size()) {
      acked = std::min(acked, got.back().integer());
    }
    pending = std::move(again);
    if (pending.empty()) break;
    if (redirect) {
      if (++redirects > kMaxRedirects) {
        throw RedisUnavailable("redis cluster, slot " + std::to_string(slot) +
                               ": too many redirections");
      }
      // Moved changes the slot's owner, so the map is learnt again, from the new owner first. Ask
      // leaves the map alone, because the slot still belongs to the old node while it migrates.
      if (redirect->kind == ClusterRedirect::Kind::Moved) map = Refresh(map, &redirect->to);
      target = redirect->to;
      asking = redirect->kind == ClusterRedirect::Kind::Ask;
    } else {
      retryOrThrow(retryWhy);
    }
  }
  // The commands have run by now, so this exception does not mean that nothing was written.
  if (replicaAcks > 0 && acked < replicaAcks) {
    throw RedisUnavailable("redis: fewer than " + std::to_string(replicaAcks) +
                           " replicas acknowledged");
  }
  return replies;
}

// Replies are placed at the index of their batch, whatever order the nodes are read in. A batch
// ends up settled by its leg or run again through Run.
std::vector<std::vector<RedisReply>> ClusterRedis::RunBatches(
    const std::vector<RedisBatch>& batches, int replicaAcks) {
  // One leg a node, all of its batches in one pipeline; every leg is sent before any is read.
  struct Leg {
    ConnectionPool* pool;
    std::vector<size_t> batches;
    size_t replies = 0;
    std::unique_ptr<RedisConnection> connection;
  };
  std::vector<Leg> legs;
  const std::shared_ptr<const SlotMap> map = CurrentMap();
  for (size_t i = 0; i < batches.size(); ++i) {
    const RedisEndpoint* master = map->MasterOf(HashSlot(batches[i].slotKey));
    // Without a master the batch joins no leg, stays unsettled and goes to Run at the end.
    if (master == nullptr) continue;
    ConnectionPool* pool = &PoolOf(*master);
    // Comparing addresses is enough, as PoolOf gives one pool for each host and port.
    auto leg = std::find_if(legs.begin(), legs.end(), [&](const Leg& l) { return l.pool == pool; });
    // The count starts at 1 when a WAIT will follow the leg's commands, because its reply must be
    // read too.
    if (leg == legs.end())
      leg = legs.insert(legs.end(), Leg{pool, {}, replicaAcks > 0 ? 1u : 0u, nullptr});
    leg->batches.push_back(i);
    leg->replies += batches[i].commands.size();
  }
  for (Leg& leg : legs) {
    try {
      leg.connection = leg.pool->Borrow();
      for (const size_t i : leg.batches) {
        for (const auto& command : batches[i].commands) leg.connection->Append(command);
      }
      if (replicaAcks > 0) leg.connection->Append(WaitFor(replicaAcks));
      leg.connection->Send();
    } catch (const RedisUnavailable&) {
      // A null connection marks the leg as failed, and the reading loop skips it.
      leg.connection.reset();
    }
  }
  std::vector<std::vector<RedisReply>> replies(batches.size());
  std::vector<bool> settled(batches.size(), false);
  for (Leg& leg : legs) {
    if (leg.connection == nullptr) continue;
    std::vector<RedisReply> got;
    try {
      leg.connection->Read(leg.replies, got);
    } catch (const RedisUnavailable&) {
      continue;
    }
    // Given back only once all its replies are read; leftovers would be taken for the next
    // borrower's answers. After a failed read it stays with the leg and is destroyed.
    leg.pool->GiveBack(std::move(leg.connection));
    if (replicaAcks > 0 && got.back().integer() < replicaAcks) continue;
    auto next = got.begin();
    for (const size_t i : leg.batches) {
      const auto end = next + static_cast<std::ptrdiff_t>(batches[i].commands.size());
      // One redirected reply leaves the whole batch unsettled, so its other commands run again in
      // Run.
      const bool redirected = std::any_of(next, end, [&](const RedisReply& reply) {
        return ClusterRedirect::Of(reply, leg.pool->Endpoint()).kind != ClusterRedirect::Kind::None;
      });
      if (!redirected) {
        replies[i].assign(std::make_move_iterator(next), std::make_move_iterator(end));
        settled[i] = true;
      }
      // Moves on even past a redirected batch, or the next one would take its replies.
      next = end;
    }
  }
  // What that could not settle (a node down, a slot moving, a replica slow) goes the careful way,
  // batch by batch; its commands may run a second time, as after any connection fault.
  for (size_t i = 0; i < batches.size(); ++i) {
    if (!settled[i]) replies[i] = Run(batches[i].slotKey, batches[i].commands, replicaAcks);
  }
  return replies;
}

// Healthy when the map is complete and each master in it answers PING without an error. A first
// failure may only mean an outdated map, so the map is refreshed and the test made once more.
bool ClusterRedis::Healthy() {
  const auto allMastersAnswer = [this](const SlotMap& map) {
    for (const RedisEndpoint& master : map.Masters()) {
      try {
        if (Ask(PoolOf(master), {"PING"}).IsError()) return false;
      } catch (const RedisUnavailable&) {
        return false;
      }
    }
    return true;
  };
  std::shared_ptr<const SlotMap> map = CurrentMap();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (map->Complete() && allMastersAnswer(*map)) return true;
    map = Refresh(map, nullptr);
  }
  return false;
}

// Asks the network only while no map has been stored. The lock is released before Refresh, which
// takes the same mutex itself.
std::shared_ptr<const SlotMap> ClusterRedis::CurrentMap() {
  {
    std::lock_guard lock(mapMutex_);
    if (map_ != nullptr) return map_;
  }
  return Refresh(nullptr, nullptr);
}

// `seen` is the map the caller found wanting, and `first` a node to ask before the others.
// refreshMutex_ is held throughout, so one thread at a time asks the nodes, while mapMutex_ is
// held just to read or swap the pointer and does not block other calls during network traffic.
std::shared_ptr<const SlotMap> ClusterRedis::Refresh(const std::shared_ptr<const SlotMap>& seen,
                                                     const RedisEndpoint* first) {
  std::lock_guard refreshing(refreshMutex_);
  {
    std::lock_guard lock(mapMutex_);
    // Another thread replaced the map while this one waited, so its result is used instead of
    // asking again.
    if (map_ != seen) return map_;
  }
  std::vector<RedisEndpoint> candidates;
  if (first != nullptr) candidates.push_back(*first);
  if (seen != nullptr)
    candidates.insert(candidates.end(), seen->Nodes().begin(), seen->Nodes().end());
  // The seeds come last, as a way back in when none of the known nodes answers.
  candidates.insert(candidates.end(), seeds_.begin(), seeds_.end());
  // During a failover the nodes may each see a part: a complete map wins, else the first one.
  std::shared_ptr<const SlotMap> learnt;
  for (const RedisEndpoint& node : candidates) {
    try {
      const RedisReply reply = Ask(PoolOf(node), {"CLUSTER", "SLOTS"});
      auto map = std::make_shared<const SlotMap>(SlotMap::FromClusterSlots(reply, node));
      if (map->Complete()) {
        learnt = std::move(map);
        break;
      }
      if (learnt == nullptr) learnt = std::move(map);
    } catch (const std::runtime_error&) {
      // Unreachable, or not a cluster node: the next one may answer.
    }
  }
  std::lock_guard lock(mapMutex_);
  // If no node answered, the old map stays. On the very first attempt an empty one is stored, so
  // callers get a map and not null.
  if (learnt != nullptr) {
    map_ = std::move(learnt);
  } else if (map_ == nullptr) {
    map_ = std::make_shared<const SlotMap>();
  }
  return map_;
}

// The lock covers the lookup, not the use of the pool. The reference stays good after it is
// released, because the pool is held by pointer and entries are not removed here.
ConnectionPool& ClusterRedis::PoolOf(const RedisEndpoint& node) {
  std::lock_guard lock(poolsMutex_);
  auto& pool = pools_[{node.host, node.port}];
  if (pool == nullptr) pool = std::make_unique<ConnectionPool>(node);
  return *pool;
}

}  // namespace rollway::server
