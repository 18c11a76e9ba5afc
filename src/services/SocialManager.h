#pragma once

#include <string>

#include "platform/Component.h"

namespace rollway {

class ScoreManager;

// Signs the player in to the game services, reports the best score at every pause and opens
// the leaderboard screen from its button.
//
// Its object survives scene loads; the scene's build removes the survivor before it makes the
// next one, so exactly one exists at a time and it always holds the live scene's score keeper.
class SocialManager : public Component {
 public:
  ScoreManager* scoreManager = nullptr;
  std::string leaderboardAndroid;
  std::string leaderboardIOS;

  // Button actions
  void ShowLeaderboardUI();

  // Component
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void Authenticate();
  void ReportScore();
  bool Online() const;

  std::string leaderboardId_;
};

}  // namespace rollway
