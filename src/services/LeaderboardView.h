#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"

namespace rollway {

class GameObject;
class ScoreManager;
class Text;

// The leaderboard screen of game services that do not draw their own: it opens when they show
// the leaderboard and lists that board's best distinct scores, the player's name, and marks
// the row of the best score the run knows.
class LeaderboardView : public Component {
 public:
  GameObject* screen = nullptr;
  Text* player = nullptr;
  Text* emptyLine = nullptr;
  // Rank and score, and the date, of each listed place, best first; as many places as rows.
  std::vector<Text*> rows;
  std::vector<Text*> dates;
  ScoreManager* scoreManager = nullptr;
  Color rowColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color bestColor{1.0f, 0.8f, 0.3f, 1.0f};

  // Button actions
  void Close();

  // Component
  void OnFrame() override;

 private:
  void Fill(const std::string& leaderboardId);

  std::optional<std::string> shown_;
};

// "24 Dec 2026", in the player's time zone.
std::string CalendarDate(std::int64_t secondsSince1970);

}  // namespace rollway
