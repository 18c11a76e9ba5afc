/*
 * Turns keyboard and gamepad events into named UI button presses and into holds and flicks of a
 * touch finger. A hold is kept in holding_ under its source, a key code or a negative number for
 * pad buttons and the stick, so a release ends what that source began. The clock's time scale
 * decides whether an input steers or works a menu, zero meaning no play. BeforeFrame has to run
 * each frame, since it drops the holds once play stops.
 */
#include "app/window/DesktopControls.h"

#include <cstdlib>

#include <SDL.h>

#include "host/engine/Engine.h"
#include "host/input/UiInput.h"
#include "presentation/UIManager.h"

namespace rollway {
namespace {

// Gamepad buttons and the stick hold sides too; their sources stay clear of key codes.
int ButtonSource(int button) { return -1 - button; }
// D-pad right, button 14, becomes -15, so -100 stays clear of the buttons.
constexpr int kStickSource = -100;
// Stick travel, of 32767, that starts a push or a jump, and where a push lets go again.
constexpr int kStickPush = 16000;
// Lower than the push so that a wavering stick does not flicker: 17000 starts a hold, 9000 keeps
// it, 7999 ends it.
constexpr int kStickLetGo = 8000;
constexpr int kStickJump = 24000;

// Screens that a back button closes, when they are up.
constexpr std::string_view kClosers[] = {"StoreClose", "LeaderboardClose"};

bool IsEnter(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

}  // namespace

WindowRequest DesktopControls::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // Auto-repeat would otherwise toggle pause or sound again and again while the key is down.
      if (event.key.repeat != 0) return WindowRequest::None;
      return OnKeyDown(event.key);
    case SDL_KEYUP:
      // Any key may come here: Release ignores a source that holds nothing.
      Release(event.key.keysym.sym);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      if (gamepads_.HandleEvent(event) == SdlGamepads::Change::Removed) PauseRun();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      OnGamepadButton(event.cbutton.button);
      break;
    case SDL_CONTROLLERBUTTONUP:
      Release(ButtonSource(event.cbutton.button));
      break;
    case SDL_CONTROLLERAXISMOTION:
      OnStick(event.caxis.axis, event.caxis.value);
      break;
    default:
      break;
  }
  return WindowRequest::None;
}

WindowRequest DesktopControls::OnKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  const Uint16 mods = key.keysym.mod;
  // Tested before the switch, where Alt+Enter would count as a plain Enter and press Play.
  if (code == SDLK_F11 || (IsEnter(code) && (mods & KMOD_ALT) != 0)) {
    return WindowRequest::ToggleFullscreen;
  }
  if (code == SDLK_q && (mods & KMOD_CTRL) != 0) return WindowRequest::Quit;
  if (code == SDLK_F12) return WindowRequest::Screenshot;
  switch (code) {
    case SDLK_LEFT:
    case SDLK_a:
      Hold(code, Side::Left);
      break;
    case SDLK_RIGHT:
    case SDLK_d:
      Hold(code, Side::Right);
      break;
    case SDLK_UP:
    case SDLK_w:
      Jump();
      break;
    case SDLK_SPACE:
      if (Playing()) {
        Jump();
      } else {
        Confirm();
      }
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      Confirm();
      break;
    case SDLK_ESCAPE:
      // Closing a screen uses up the press, so the same Escape does not also resume the run.
      if (!CloseScreen() && !GameOver()) PauseOrPlay();
      break;
    case SDLK_p:
      if (!GameOver()) PauseOrPlay();
      break;
    case SDLK_r:
      Press("Restart");
      break;
    case SDLK_m:
      Press("Sound");
      break;
    case SDLK_s:
      Press("Share");
      break;
    case SDLK_l:
      Press("Leaderboard");
      break;
    default:
      break;
  }
  return WindowRequest::None;
}

void DesktopControls::OnGamepadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      Hold(ButtonSource(button), Side::Left);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      Hold(ButtonSource(button), Side::Right);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      Jump();
      break;
    case SDL_CONTROLLER_BUTTON_A:
      if (Playing()) {
        Jump();
      } else {
        Confirm();
      }
      break;
    case SDL_CONTROLLER_BUTTON_START:
      PauseOrPlay();
      break;
    case SDL_CONTROLLER_BUTTON_B:
      CloseScreen();
      break;
    case SDL_CONTROLLER_BUTTON_X:
      Press("Restart");
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      Press("Sound");
      break;
    default:
      break;
  }
}

void DesktopControls::OnStick(int axis, int value) {
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    const auto held = holding_.find(kStickSource);
    if (held != holding_.end() && std::abs(value) >= kStickLetGo &&
        (value < 0) == (held->second == Side::Left)) {
      return;  // still pushed the same way
    }
    // Straight from 20000 to -20000, right must let go first, because Hold ignores a source that
    // is already holding.
    Release(kStickSource);
    if (value <= -kStickPush) Hold(kStickSource, Side::Left);
    if (value >= kStickPush) Hold(kStickSource, Side::Right);
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
    // Up is negative; a jump takes a push up from rest, as a swipe does.
    const bool up = value <= -kStickJump;
    if (up && !stickUp_) Jump();
    // Stays set until the stick is back at -8000 or lower travel: after a jump at -25000, easing
    // to -10000 and pushing up again gives no second jump.
    stickUp_ = value < -kStickLetGo && (stickUp_ || up);
  }
}

void DesktopControls::Hold(int source, Side side) {
  // A key pressed on a menu is not recorded, and its repeats are dropped, so it steers only when
  // pressed anew during play.
  if (!Playing() || holding_.contains(source)) return;
  holding_[source] = side;
  touch_.HoldSide(side);
}

void DesktopControls::Release(int source) {
  const auto held = holding_.find(source);
  if (held == holding_.end()) return;
  touch_.ReleaseSide(held->second);
  holding_.erase(held);
}

// Release erases the entry it ends, so the loop takes the first one afresh until the map is empty.
void DesktopControls::BeforeFrame() {
  if (Playing()) return;
  while (!holding_.empty()) Release(holding_.begin()->first);
}

void DesktopControls::Jump() {
  if (Playing()) touch_.Flick();
}

void DesktopControls::Confirm() { Press("Play"); }

void DesktopControls::PauseOrPlay() {
  if (Playing()) {
    Press("Pause");
  } else {
    Press("Play");
  }
}

bool DesktopControls::CloseScreen() {
  for (const std::string_view closer : kClosers) {
    if (Press(closer)) return true;
  }
  return false;
}

void DesktopControls::PauseRun() {
  if (Playing()) Press("Pause");
}

bool DesktopControls::Press(std::string_view name) {
  UiInput* ui = engine_.GetUiInput();
  // False when there is no UI or the press was not taken, which lets CloseScreen try its next
  // name.
  return ui != nullptr && ui->PressNamed(name);
}

bool DesktopControls::Playing() const { return engine_.GetClock().TimeScale() != 0.0f; }

bool DesktopControls::GameOver() const {
  const auto* screen = engine_.GetScene().FindComponent<UIManager>();
  // A scene without a UIManager counts as not over, so Escape and P still act.
  return screen != nullptr && screen->isGameOver;
}

}  // namespace rollway
