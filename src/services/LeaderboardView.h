#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"

namespace rollway {

class GameObject;
class Text;

// The leaderboard screen of game services that do not draw their own: it opens when they show
// the leaderboard and lists that board's best distinct scores under the player's name, the
// best of them marked.
class LeaderboardView : public Component {
 public:
  GameObject* screen = nullptr;
  Text* player = nullptr;
  Text* emptyLine = nullptr;
  struct Place {
    Text* rank = nullptr;
    Text* score = nullptr;
    Text* date = nullptr;
  };
  // Best first; the board lists as many scores as there are places.
  std::vector<Place> places;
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
