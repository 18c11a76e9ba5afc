/*
 * Turns a store's scores and outbox into one JSON object of two arrays and back. Entries are
 * positional, so the encoder, the shape check and the restore must agree on their order.
 */
#include "host/storage/LeaderboardRecord.h"

#include <nlohmann/json.hpp>

#include "host/storage/LeaderboardStore.h"

namespace rollway {
namespace {

using Json = nlohmann::json;

// An entry is a string followed by exactly this many integers; a fraction such as 5.0 is refused.
bool IsEntry(const Json& entry, std::size_t integers) {
  if (!entry.is_array() || entry.size() != integers + 1 || !entry[0].is_string()) return false;
  for (std::size_t i = 1; i <= integers; ++i) {
    if (!entry[i].is_number_integer()) return false;
  }
  return true;
}

}  // namespace

std::string EncodeLeaderboard(const LeaderboardStore& store) {
  Json scores = Json::array();
  for (const auto& row : store.AllScores()) {
    scores.push_back({row.leaderboardId, row.score, row.reportedAt});
  }
  Json outbox = Json::array();
  for (const auto& report : store.Outbox()) outbox.push_back({report.leaderboardId, report.score});
  return Json{{"scores", std::move(scores)}, {"outbox", std::move(outbox)}}.dump();
}

bool RestoreLeaderboard(std::string_view record, LeaderboardStore& store) {
  // With exceptions off, bad JSON yields a discarded value, which is not an object and so fails
  // the next test.
  const Json json = Json::parse(record, nullptr, false);
  if (!json.is_object()) return false;
  bool whole = true;
  // A missing or mistyped list counts as empty, so the other one is still restored.
  const auto list = [&json, &whole](const char* key) {
    const auto found = json.find(key);
    if (found != json.end() && found->is_array()) return *found;
    whole = false;
    return Json::array();
  };
  for (const Json& entry : list("scores")) {
    if (IsEntry(entry, 2)) {
      store.Report(entry[0], entry[1].get<std::int64_t>(), entry[2].get<std::int64_t>());
    } else {
      whole = false;
    }
  }
  for (const Json& entry : list("outbox")) {
    if (IsEntry(entry, 1)) {
      // Queue keeps the higher score for a board, so a repeated entry cannot lower it.
      store.Queue(entry[0], entry[1].get<std::int64_t>());
    } else {
      whole = false;
    }
  }
  return whole;
}

}  // namespace rollway
