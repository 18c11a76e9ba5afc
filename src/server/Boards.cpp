/*
 * Keeps the leaderboards as Redis sorted sets, one for each board, span and period, each with a
 * hidden twin for players marked hidden. Report puts a score into the set of every span; Top and
 * Around read a stretch of one set, and AddEntries turns it into named entries. A hidden player's
 * scores go to the twins but are ranked against the shown sets. Hide and Forget walk the sets that
 * may still exist. Scores in the sets are packed with their time by score_order and have to be
 * decoded before they are shown.
 */
#include "server/Boards.h"

#include <algorithm>

#include "protocol/ErrorCodes.h"
#include "server/ApiError.h"
#include "server/Keys.h"
#include "server/ScoreOrder.h"
#include "server/SpanPeriod.h"
#include "server/redis/RedisScript.h"
#include "server/redis/RedisUnavailable.h"

namespace rollway::server {
namespace {

using protocol::Span;

// Day and week sets stay this many periods after theirs ends, then expire.
constexpr int kKeptPeriods = 2;

// KEYS[1] a board, KEYS[2] its hidden twin; ARGV[1] the player. Moves the player's score over,
// with the board's expiry.
const RedisScript& HideScript() {
  // The expiry is read before ZREM, because taking out the last member deletes the set and its
  // expiry with it. GT keeps the better score if the twin already has one, and a second run finds
  // no score and changes nothing.
  static const RedisScript script(R"(
local score = redis.call('ZSCORE', KEYS[1], ARGV[1])
if not score then return 0 end
local ttl = redis.call('PTTL', KEYS[1])
redis.call('ZADD', KEYS[2], 'GT', score, ARGV[1])
redis.call('ZREM', KEYS[1], ARGV[1])
if ttl > 0 then redis.call('PEXPIRE', KEYS[2], ttl) end
return 1
)");
  return script;
}

// An error reply is thrown before its number or text could pass for a result.
const RedisReply& Checked(const RedisReply& reply) {
  if (reply.IsError()) {
    throw RedisUnavailable("redis: " + reply.text());
  }
  return reply;
}

}  // namespace

Boards::Boards(RedisClient& redis, Accounts& accounts, const ServerOptions& options,
               const ServerClock& clock)
    : redis_(redis), accounts_(accounts), options_(options), clock_(clock) {}

std::int64_t Boards::NowSeconds() const { return clock_.NowMs() / 1000; }

// The methods below build keys from the board's name unchecked, so an unknown name must be stopped
// here first.
void Boards::RequireBoard(std::string_view board) const {
  if (std::find(options_.boards.begin(), options_.boards.end(), board) == options_.boards.end()) {
    throw ApiError(404, protocol::kNotFound, "there is no such board");
  }
}

protocol::BoardPage Boards::PageOf(Span span, std::int64_t nowSeconds) const {
  protocol::BoardPage page;
  page.span = span;
  if (span != Span::All) {
    page.resetsAt = UtcTimeText(SpanPeriod::Of(span, nowSeconds).endSeconds);
  }
  return page;
}

protocol::ReportResult Boards::Report(std::string_view board, const SignedInPlayer& player,
                                      std::int64_t score) {
  if (score < 0 || score > options_.maxScore) {
    throw ApiError(400, protocol::kScoreOutOfRange,
                   "a score is from 0 to " + std::to_string(options_.maxScore));
  }
  // One reading of the clock serves every span, so the periods, the packed score and the expiry
  // agree even at midnight.
  const std::int64_t now = NowSeconds();
  const std::string number = score_order::Encode(score, now);
  const std::string& id = player.playerId;
  std::vector<RedisBatch> batches;
  batches.reserve(protocol::kSpans.size());
  for (Span span : protocol::kSpans) {
    const SpanPeriod period = SpanPeriod::Of(span, now);
    const std::string key = keys::Board(board, span, period);
    const std::string target = player.hidden ? keys::HiddenBoard(key) : key;
    RedisBatch& batch = batches.emplace_back();
    batch.slotKey = key;
    // GT lets only a higher score replace the old one, and CH counts a raised score as well as a
    // new member; without CH only a player's first score would answer 1 and pass for a best.
    batch.commands.push_back({"ZADD", target, "GT", "CH", number, id});
    batch.commands.push_back({player.hidden ? "ZSCORE" : "ZREVRANK", target, id});
    if (span != Span::All) {
      // With 6 hours of the day left this is 21600 + 2 * 86400 = 194400 seconds.
      const std::int64_t ttl = period.endSeconds + kKeptPeriods * period.lengthSeconds - now;
      // Set once, by the report that made the set: the later ones leave nothing to propagate.
      batch.commands.push_back({"EXPIRE", target, std::to_string(ttl), "NX"});
    }
  }
  const auto replies = redis_.RunBatches(batches, options_.minReplicaAcks);

  protocol::ReportResult result;
  for (size_t i = 0; i < batches.size(); ++i) {
    result.best[i] = Checked(replies[i][0]).integer() == 1;
    // ZREVRANK counts from 0. A hidden player's reply is a score instead, and this value is
    // replaced below.
    result.rank[i] = Checked(replies[i][1]).integer() + 1;
  }
  if (player.hidden) {
    // Ranked as if shown: one place behind everyone ahead on the shown board.
    std::vector<RedisBatch> counts;
    for (size_t i = 0; i < batches.size(); ++i) {
      const std::string& key = batches[i].slotKey;
      // Counts from the stored best and not from the score just sent, which may be lower: 4
      // players ahead make rank 5.
      counts.push_back({key, {{"ZCOUNT", key, score_order::Above(replies[i][1].text()), "+inf"}}});
    }
    const auto ahead = redis_.RunBatches(counts);
    for (size_t i = 0; i < counts.size(); ++i) {
      result.rank[i] = Checked(ahead[i][0]).integer() + 1;
    }
  }
  return result;
}

void Boards::AddEntries(protocol::BoardPage& page, const RedisReply& range,
                        std::int64_t firstRank) {
  const auto& items = Checked(range).elements();
  std::vector<RedisBatch> names;
  names.reserve(items.size() / 2);
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    const std::string key = keys::Player(items[i].text());
    names.push_back({key, {{"HGET", key, "name"}}});
  }
  if (names.empty()) {
    return;
  }
  const auto replies = redis_.RunBatches(names);
  for (size_t i = 0; i < names.size(); ++i) {
    const RedisReply& name = replies[i][0];
    const std::int64_t score = score_order::Decode(items[2 * i + 1].text());
    // A player deleted since the range was read is left out.
    if (name.kind() == RedisReply::Kind::String && score >= 0) {
      // The rank follows the place in the range, so a player left out leaves a gap: 1, then 3.
      page.entries.push_back({firstRank + static_cast<std::int64_t>(i), name.text(), score});
    }
  }
}

protocol::BoardPage Boards::Top(std::string_view board, Span span, int limit) {
  const std::int64_t now = NowSeconds();
  protocol::BoardPage page = PageOf(span, now);
  const std::string key = keys::Board(board, span, SpanPeriod::Of(span, now));
  // ZREVRANGE includes its end, so a limit of 10 asks for 0 to 9. The limit must be at least 1, as
  // an end of -1 means the last member.
  const auto range =
      redis_.Run(key, {{"ZREVRANGE", key, "0", std::to_string(limit - 1), "WITHSCORES"}});
  AddEntries(page, range.front(), 1);
  return page;
}

protocol::BoardPage Boards::Around(std::string_view board, Span span, const SignedInPlayer& player,
                                   int radius) {
  const std::int64_t now = NowSeconds();
  protocol::BoardPage page = PageOf(span, now);
  const std::string key = keys::Board(board, span, SpanPeriod::Of(span, now));
  if (player.hidden) {
    HiddenAround(page, key, player, radius);
    return page;
  }
  const RedisReply rank = redis_.Run(key, {{"ZREVRANK", key, player.playerId}}).front();
  if (Checked(rank).kind() != RedisReply::Kind::Integer) {
    return page;  // no score on this span yet
  }
  const std::int64_t first = std::max<std::int64_t>(0, rank.integer() - radius);
  const auto range = redis_.Run(key, {{"ZREVRANGE", key, std::to_string(first),
                                       std::to_string(rank.integer() + radius), "WITHSCORES"}});
  AddEntries(page, range.front(), first + 1);
  return page;
}

void Boards::HiddenAround(protocol::BoardPage& page, const std::string& key,
                          const SignedInPlayer& player, int radius) {
  const std::string hidden = keys::HiddenBoard(key);
  const RedisReply own = redis_.Run(key, {{"ZSCORE", hidden, player.playerId}}).front();
  if (Checked(own).kind() != RedisReply::Kind::String) {
    return;
  }
  const std::int64_t ahead =
      Checked(redis_.Run(key, {{"ZCOUNT", key, score_order::Above(own.text()), "+inf"}}).front())
          .integer();
  // The shown board with the player put in at the place its reports were answered with.
  const std::int64_t first = std::max<std::int64_t>(0, ahead - radius);
  // With radius 0 and nobody ahead the range would be 0 to -1, which Redis reads as the whole
  // board.
  if (radius > 0) {
    const auto range = redis_.Run(key, {{"ZREVRANGE", key, std::to_string(first),
                                         std::to_string(ahead + radius - 1), "WITHSCORES"}});
    AddEntries(page, range.front(), first + 1);
  }
  // With 10 players ahead and radius 2, the entries ranked 9 to 12 were read; 11 and 12 become 12
  // and 13, and the player goes in at 11.
  for (protocol::BoardEntry& entry : page.entries) {
    entry.rank += entry.rank > ahead ? 1 : 0;
  }
  const auto at = std::find_if(page.entries.begin(), page.entries.end(),
                               [ahead](const auto& entry) { return entry.rank > ahead; });
  page.entries.insert(
      at, {ahead + 1, accounts_.Describe(player).name, score_order::Decode(own.text())});
}

std::vector<std::string> Boards::KeptBoardKeys(std::int64_t nowSeconds) const {
  std::vector<std::string> found;
  for (const std::string& board : options_.boards) {
    for (Span span : {Span::Day, Span::Week}) {
      // Matches the expiry set by Report: the running period and the two before it may still
      // exist, so a board gives 3 day keys, 3 week keys and 1 all-time key.
      for (int back = 0; back <= kKeptPeriods; ++back) {
        found.push_back(keys::Board(board, span, SpanPeriod::Of(span, nowSeconds, back)));
      }
    }
    found.push_back(keys::Board(board, Span::All, SpanPeriod{}));
  }
  return found;
}

bool Boards::Hide(std::string_view playerId) {
  const auto selector = accounts_.SelectorOf(playerId);
  if (!selector) {
    return false;
  }
  // Marked first, so that reports from now on go to the hidden sets.
  accounts_.MarkHidden(playerId, *selector);
  std::vector<RedisBatch> moves;
  for (const std::string& key : KeptBoardKeys(NowSeconds())) {
    moves.push_back(
        {key, {HideScript().Command({key, keys::HiddenBoard(key)}, {std::string(playerId)})}});
  }
  // One failed move throws here, and calling Hide again moves what is left.
  for (const auto& replies : redis_.RunBatches(moves, options_.minReplicaAcks)) {
    Checked(replies.front());
  }
  return true;
}

void Boards::Forget(const SignedInPlayer& player) {
  std::vector<RedisBatch> removals;
  for (const std::string& key : KeptBoardKeys(NowSeconds())) {
    removals.push_back(
        {key, {{"ZREM", key, player.playerId}, {"ZREM", keys::HiddenBoard(key), player.playerId}}});
  }
  redis_.RunBatches(removals, options_.minReplicaAcks);
  // The account goes last: if removing the scores throws, the token still works and the request
  // can be made again.
  accounts_.Forget(player);
}

}  // namespace rollway::server
