/*
 * Keeps each account in Redis as two hashes that point at each other: one under the token's
 * selector with the token's hash, the player id and the hidden flag, and one under the player id
 * with the name and the selector. Create writes both, SignIn turns a token into a SignedInPlayer,
 * and the methods that take one work from its id and selector without checking the token again.
 * The hashes are written by separate commands, so one can be there without the other.
 */
#include "server/Accounts.h"

#include "protocol/ErrorCodes.h"
#include "protocol/PlayerNames.h"
#include "server/ApiError.h"
#include "server/Keys.h"
#include "server/Tokens.h"
#include "server/redis/RedisScript.h"

namespace rollway::server {
namespace {

// Writes a hash only where none is: KEYS[1]; ARGV field, value, ... Answers 1 when written.
const RedisScript& CreateScript() {
  // Redis runs a script as one step, so no other client can write the key between EXISTS and HSET.
  static const RedisScript script(R"(
if redis.call('EXISTS', KEYS[1]) == 1 then return 0 end
redis.call('HSET', KEYS[1], unpack(ARGV))
return 1
)");
  return script;
}

constexpr std::string_view kBearer = "Bearer ";
constexpr int kCreateAttempts = 4;

// With --min-replica-acks, an account is no less safe than a report made with it.
bool CreateRecord(RedisClient& redis, int replicaAcks, const std::string& key,
                  const std::vector<std::string>& fields) {
  const RedisReply reply =
      redis.Run(key, {CreateScript().Command({key}, fields)}, replicaAcks).front();
  return reply.integer() == 1;
}

ApiError Unauthorized() {
  return ApiError(401, protocol::kUnauthorized, "a valid Authorization: Bearer TOKEN is needed");
}

}  // namespace

// The client, options and clock are kept by reference and must outlive this object. The limit is
// turned into a rate per second, and a limit below 1 a minute, which would cast to 0, is raised to
// 1.
Accounts::Accounts(RedisClient& redis, const ServerOptions& options, const ServerClock& clock)
    : redis_(redis),
      options_(options),
      clock_(clock),
      accountRate_{options.accountsPerMinute / 60,
                   std::max(1, static_cast<int>(options.accountsPerMinute))} {}

protocol::NewPlayer Accounts::Create(std::string_view clientAddress) {
  const std::string rateKey = keys::AccountRate(clientAddress);
  const RedisReply counted =
      redis_.Run(rateKey, {accountRate_.Command(rateKey, clock_.NowMs(), std::nullopt)}).front();
  if (const int wait = RateLimit::WaitSeconds(counted).value_or(0); wait > 0) {
    throw ApiError(429, protocol::kRateLimited, "too many new accounts from this address", wait);
  }
  // Ids and selectors are 64 random bits: a clash is all but impossible, and is drawn again.
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    protocol::NewPlayer created;
    created.playerId = tokens::RandomHex(8);
    created.token = tokens::RandomHex(32);
    created.name = protocol::DrawPlayerName(tokens::RandomNumber());
    const std::string hash = tokens::Sha256Hex(created.token);
    const std::string selector(tokens::Selector(hash));
    // The token's record goes first: if its selector is taken, nothing has been written yet and
    // everything is drawn afresh.
    if (!CreateRecord(redis_, options_.minReplicaAcks, keys::Token(selector),
                      {"sha", hash, "player", created.playerId})) {
      continue;
    }
    if (CreateRecord(redis_, options_.minReplicaAcks, keys::Player(created.playerId),
                     {"name", created.name, "sel", selector})) {
      return created;
    }
    // The id was taken, so the token record just written points at another player's account and is
    // removed before the next draw.
    redis_.Run(keys::Token(selector), {{"DEL", keys::Token(selector)}});
  }
  throw std::runtime_error("no free player id after several draws");
}

SignedInPlayer Accounts::SignIn(std::string_view authorization, bool countReport) {
  if (!authorization.starts_with(kBearer)) {
    throw Unauthorized();
  }
  const std::string_view token = authorization.substr(kBearer.size());
  // A malformed token is refused before any hashing or Redis call.
  if (!protocol::IsToken(token)) {
    throw Unauthorized();
  }
  const std::string hash = tokens::Sha256Hex(token);
  const std::string_view selector = tokens::Selector(hash);
  const std::string tokenKey = keys::Token(selector);
  std::vector<std::vector<std::string>> commands = {{"HMGET", tokenKey, "sha", "player", "hidden"}};
  if (countReport) {
    // The count goes out with the read, but its reply is looked at only after the token checks
    // out, so a bad token gets 401 and not 429.
    commands.push_back(
        options_.reportRate.Command(keys::ReportRate(selector), clock_.NowMs(), tokenKey));
  }
  const std::vector<RedisReply> replies = redis_.Run(tokenKey, commands);
  const auto& fields = replies[0].elements();
  // The record was found by the selector alone, so the whole hash has to match too.
  if (fields.size() != 3 || !tokens::SameSecret(fields[0].text(), hash) ||
      fields[1].text().empty()) {
    throw Unauthorized();
  }
  if (countReport) {
    if (const int wait = RateLimit::WaitSeconds(replies[1]).value_or(0); wait > 0) {
      throw ApiError(429, protocol::kRateLimited, "too many reports: wait a moment", wait);
    }
  }
  // The selector is a view into `hash`, so the result takes its own copy.
  return {fields[1].text(), std::string(selector), fields[2].text() == "1"};
}

std::string Accounts::NameOf(std::string_view playerId) {
  const std::string key = keys::Player(playerId);
  const RedisReply name = redis_.Run(key, {{"HGET", key, "name"}}).front();
  if (name.kind() != RedisReply::Kind::String) {
    throw Unauthorized();  // the account was deleted since its token was read
  }
  return name.text();
}

protocol::Player Accounts::Describe(const SignedInPlayer& player) {
  return {player.playerId, NameOf(player.playerId)};
}

protocol::Player Accounts::Rename(const SignedInPlayer& player) {
  const std::string old = NameOf(player.playerId);
  std::string name = old;
  // A draw can repeat the present name, so it is redrawn until it differs.
  while (name == old) {
    name = protocol::DrawPlayerName(tokens::RandomNumber());
  }
  const std::string key = keys::Player(player.playerId);
  redis_.Run(key, {{"HSET", key, "name", name}}, options_.minReplicaAcks);
  return {player.playerId, name};
}

void Accounts::Forget(const SignedInPlayer& player) {
  const std::string tokenKey = keys::Token(player.selector);
  const std::string playerKey = keys::Player(player.playerId);
  redis_.RunBatches({{tokenKey, {{"DEL", tokenKey, keys::ReportRate(player.selector)}}},
                     {playerKey, {{"DEL", playerKey}}}});
}

std::optional<std::string> Accounts::SelectorOf(std::string_view playerId) {
  const std::string key = keys::Player(playerId);
  const RedisReply selector = redis_.Run(key, {{"HGET", key, "sel"}}).front();
  if (selector.kind() != RedisReply::Kind::String) {
    return std::nullopt;
  }
  return selector.text();
}

void Accounts::MarkHidden(std::string_view playerId, std::string_view selector) {
  const std::string tokenKey = keys::Token(selector);
  const std::string playerKey = keys::Player(playerId);
  // SignIn reads the flag from the token's hash, so that write is what sends later reports to the
  // hidden sets.
  redis_.RunBatches({{playerKey, {{"HSET", playerKey, "hidden", "1"}}},
                     {tokenKey, {{"HSET", tokenKey, "hidden", "1"}}}});
}

}  // namespace rollway::server
