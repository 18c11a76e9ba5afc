/*
 * Share picks the best score and the wording, fills the number in, and asks for a screenshot. The
 * capture is not waited for in the call: a coroutine polls until the file exists and then opens
 * the share sheet with text and picture. Deleting the old file before the capture is what makes
 * its existence a sign of the new one.
 */
#include "services/ShareManager.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/Files.h"
#include "platform/ScreenCapture.h"
#include "platform/Services.h"
#include "platform/ShareSheet.h"
#include "platform/TextForm.h"
#include "progress/ScoreManager.h"

namespace rollway {

// For "Got {0}!" and 42 the placeholder is found at 4, "Got " and "42" are appended, and the tail
// is copied from 7. Without a placeholder the tail is the whole text.
std::string FillScorePlaceholder(const std::string& format, std::int32_t value) {
  constexpr std::string_view kPlaceholder = "{0}";
  const std::string number = ToText(value);
  std::string text;
  std::size_t from = 0;
  for (std::size_t at = format.find(kPlaceholder); at != std::string::npos;
       at = format.find(kPlaceholder, from)) {
    text.append(format, from, at - from).append(number);
    from = at + kPlaceholder.size();
  }
  return text.append(format, from);
}

void ShareManager::Share() {
  const std::int32_t best = std::max(scoreManager->score, scoreManager->maxScore);
  const std::string& format =
      best == 1 && !shareTextOnePoint.empty() ? shareTextOnePoint : shareTextAndroid;
  ShareScreenshotWithText(FillScorePlaceholder(format, best));
}

void ShareManager::ShareScreenshotWithText(const std::string& text) {
  Files& files = Services::Require(Host().files);
  const std::string path = files.PersistentDataPath() + "/" + screenshotName;
  // An earlier share's picture must not pass for the new one.
  if (files.Exists(path)) files.Delete(path);
  Services::Require(Host().capture).CaptureScreenshot(screenshotName);
  StartTask(DelayedShare(path, text));
}

Task ShareManager::DelayedShare(std::string screenShotPath, std::string text) {
  Files& files = Services::Require(Host().files);
  while (!files.Exists(screenShotPath)) co_await WaitRealtime{kPollSeconds};
  Services::Require(Host().shareSheet).Share(text, screenShotPath, "", "", "image/png", true, "");
}

}  // namespace rollway
