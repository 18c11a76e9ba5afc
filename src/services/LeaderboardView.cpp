#include "services/LeaderboardView.h"

#include <algorithm>
#include <ctime>

#include "platform/GameObject.h"
#include "platform/GameServices.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "progress/ScoreManager.h"

namespace rollway {

std::string CalendarDate(std::int64_t secondsSince1970) {
  const auto time = static_cast<std::time_t>(secondsSince1970);
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return "";
  char text[32];
  return std::strftime(text, sizeof text, "%d %b %Y", &local) > 0 ? text : "";
}

void LeaderboardView::OnFrame() {
  const std::optional<std::string> shown =
      Services::Require(Host().gameServices).ShownLeaderboard();
  if (shown && shown != shown_) Fill(*shown);
  shown_ = shown;
  screen->SetActive(shown.has_value());
}

void LeaderboardView::Close() { Services::Require(Host().gameServices).CloseLeaderboard(); }

void LeaderboardView::Fill(const std::string& leaderboardId) {
  const GameServices& games = Services::Require(Host().gameServices);
  const std::vector<LeaderboardEntry> entries =
      games.TopScores(leaderboardId, static_cast<int>(rows.size()));
  const std::int64_t best = std::max(scoreManager->score, scoreManager->maxScore);
  player->text = games.PlayerName();
  emptyLine->Object().SetActive(entries.empty());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Text& row = *rows[i];
    Text& date = *dates[i];
    row.Object().SetActive(i < entries.size());
    date.Object().SetActive(i < entries.size());
    if (i >= entries.size()) continue;
    const LeaderboardEntry& entry = entries[i];
    row.text = std::to_string(i + 1) + ".  " + std::to_string(entry.score);
    date.text = CalendarDate(entry.reportedAt);
    row.color = date.color = entry.score == best ? bestColor : rowColor;
  }
}

}  // namespace rollway
