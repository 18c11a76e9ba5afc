#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Task.h"

namespace rollway {

class ScoreManager;

// Shares a screenshot of the game with a text carrying the best score through the share sheet.
class ShareManager : public Component {
 public:
  // Relative to the persistent data folder.
  std::string screenshotName;
  // "{0}" stands for the score.
  std::string shareTextAndroid;
  std::string shareTextIOS;
  // For a score of one, which the texts above would call "1 points"; empty: theirs.
  std::string shareTextOnePoint;
  ScoreManager* scoreManager = nullptr;

  // Real-time seconds between two looks for the capture.
  static constexpr float kPollSeconds = 0.05f;

  // Button actions
  void Share();

 private:
  void ShareScreenshotWithText(const std::string& text);
  // Takes its arguments by value: the coroutine outlives the call that starts it.
  Task DelayedShare(std::string screenShotPath, std::string text);
};

// `format` with every "{0}" replaced by `value`; the text is never read as a format string.
std::string FillScorePlaceholder(const std::string& format, std::int32_t value);

}  // namespace rollway
