#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/GameServices.h"

namespace rollway {

class Button;
class GameObject;
class Image;
class Text;

// The leaderboard screen of game services that do not draw their own: it opens when they show
// the leaderboard, with a tab each for today, this week and all time. A tab lists the top rows
// with rank, name and score, the player's own row marked, and below a full top list the rows
// around the player's.
class LeaderboardView : public Component {
 public:
  GameObject* screen = nullptr;
  Text* player = nullptr;
  Text* status = nullptr;     // loading, unreachable, or when the span starts afresh
  Text* emptyLine = nullptr;  // no scores yet, or the best on this device
  struct Place {
    Text* rank = nullptr;
    Text* name = nullptr;
    Text* score = nullptr;
  };
  struct Tab {
    BoardSpan span = BoardSpan::AllTime;
    Image* look = nullptr;
  };
  std::vector<Tab> tabs;
  std::vector<Place> topPlaces;
  GameObject* separator = nullptr;
  std::vector<Place> aroundPlaces;
  // Shown only for an online account.
  GameObject* accountActions = nullptr;
  GameObject* confirmation = nullptr;
  Color rowColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color mineColor{1.0f, 0.8f, 0.3f, 1.0f};
  Color tabColor{0.6f, 0.6f, 0.7f, 1.0f};
  Color chosenTabColor{1.0f, 1.0f, 1.0f, 1.0f};

  // Button actions
  void Close();
  void ShowTab(BoardSpan span);
  void DrawNewName();
  void AskToDelete();
  void ConfirmDelete();
  void KeepAccount();

  // What the screen shows now, while it is open.
  BoardSpan ShownTab() const { return tab_; }
  const BoardPage& ShownPage() const { return page_; }

  // Component
  void OnFrame() override;

 private:
  void Load();
  void Fill();

  std::optional<std::string> shown_;
  BoardSpan tab_ = BoardSpan::Today;
  BoardPage page_;
  std::string playerName_;
  bool filled_ = false;
};

// "Resets in 5 h 12 min"; under an hour "Resets in 12 min", from a day "Resets in 2 d 8 h".
std::string ResetsIn(std::int64_t seconds);

}  // namespace rollway
