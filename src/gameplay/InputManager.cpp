/*
 * Reads touch 0 once per frame and turns its phase into calls on the player. Horizontal drags push
 * on every moved frame, while vertical ones and taps jump. Two flags carry what the touch has done
 * so far from frame to frame until it ends.
 */
#include "gameplay/InputManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "gameplay/PlayerManager.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/TouchInput.h"
#include "platform/UiSelection.h"

namespace rollway {
namespace {

// Every frame of a touch logs its phase: the line is put together in place, not in a string.
void LogPhase(std::string_view phase) {
  constexpr std::string_view kLead = "Touch phase: ";
  std::array<char, 32> line{};
  char* end = std::copy(kLead.begin(), kLead.end(), line.data());
  // The lead takes 13 of the 32 characters, so the phase is cut to 19 and the copy stays inside
  // the buffer.
  phase = phase.substr(0, line.size() - kLead.size());
  end = std::copy(phase.begin(), phase.end(), end);
  Log::Info(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
}

}  // namespace

void InputManager::OnFrame() {
  const TouchInput* touches = Host().touch;
  if (touches == nullptr || touches->TouchCount() <= 0) return;
  const Touch touch = touches->GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began:
      moved_ = false;
      stationary_ = false;
      LogPhase("Began");
      break;
    case TouchPhase::Moved: {
      moved_ = true;
      const Vector2 d = touch.deltaPosition;
      // Ties count as horizontal. The vertical test uses the magnitude, so a swipe down jumps as
      // well as one up.
      if (std::abs(d.x) >= std::abs(d.y)) {
        // AddHorizontalForce pushes along Left, hence the minus: d.x = 5 with force 2 passes -10,
        // a push to the right.
        player->AddHorizontalForce(-(d.x * force));
        Log::Info("Swipe horizontal");
      } else if (std::abs(d.y) >= jumpSwipeSensitivity) {
        player->Jump();
        Log::Info("Swipe vertical");
      }
      LogPhase("Moved");
      break;
    }
    case TouchPhase::Stationary:
      stationary_ = true;
      LogPhase("Stationary");
      break;
    case TouchPhase::Ended: {
      const UiSelection* ui = Host().uiSelection;
      const bool onUi = ui != nullptr && ui->SelectedElement() != nullptr;
      // A tap needs at least one stationary frame, no movement and no selected UI element.
      if (!moved_ && stationary_ && !onUi) player->Jump();
      LogPhase("Ended");
      break;
    }
    case TouchPhase::Canceled:
      LogPhase("Canceled");
      break;
  }
}

}  // namespace rollway
