#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/GameServices.h"

namespace rollway {

class CompletionQueue;
class ServiceCalls;

// What the game-services layers whose leaderboard screen the game draws itself share: being the
// active provider, their debug lines, and which board the screen shows.
class DrawnBoardServices : public GameServices {
 public:
  // The player's name until there is one.
  static constexpr const char* kUnnamedPlayer = "You";

  void Activate() override;
  void SetDebugLogging(bool on) override;
  void SetDefaultLeaderboard(const std::string& leaderboardId) override;
  void ShowLeaderboard() override;
  std::optional<std::string> ShownLeaderboard() const override { return shown_; }
  void CloseLeaderboard() override { shown_.reset(); }

 protected:
  DrawnBoardServices(ServiceCalls& calls, CompletionQueue& completions, std::ostream& debug)
      : calls_(calls), completions_(completions), debug_(debug) {}

  // Its own debug lines, while its debug logging is on; never into the game's log.
  void Debug(const std::string& line) const;
  // Answers false at the next frame: for what this layer cannot do now.
  void Refuse(Completion done);

  ServiceCalls& calls_;
  CompletionQueue& completions_;

 private:
  std::ostream& debug_;
  bool active_ = false;
  bool debugLogging_ = false;
  std::string defaultLeaderboard_;
  std::optional<std::string> shown_;
};

}  // namespace rollway
