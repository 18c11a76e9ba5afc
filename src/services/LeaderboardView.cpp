#include "services/LeaderboardView.h"

#include <ctime>

#include "platform/GameObject.h"
#include "platform/GameServices.h"
#include "platform/Services.h"
#include "platform/Text.h"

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
      games.TopScores(leaderboardId, static_cast<int>(places.size()));
  player->text = games.PlayerName();
  emptyLine->Object().SetActive(entries.empty());
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Place& place = places[i];
    const bool listed = i < entries.size();
    for (Text* label : {place.rank, place.score, place.date}) {
      label->Object().SetActive(listed);
      label->color = i == 0 ? bestColor : rowColor;
    }
    if (!listed) continue;
    place.rank->text = std::to_string(i + 1) + ".";
    place.score->text = std::to_string(entries[i].score);
    place.date->text = CalendarDate(entries[i].reportedAt);
  }
}

}  // namespace rollway
