#pragma once

#include <map>
#include <string_view>

#include "host/input/SdlGamepads.h"
#include "host/input/SdlTouchInput.h"

union SDL_Event;
struct SDL_KeyboardEvent;

namespace rollway {

class Engine;

// What a key asks of the window itself rather than of the game.
enum class WindowRequest { None, ToggleFullscreen, Quit, Screenshot };

// The keyboard and gamepads, acting only as a player's finger could: a button is pressed by name
// through the UI's own press path (so a hidden, disabled or covered one ignores its key), and
// steering and jumping go through the keys' finger, during play only.
//
//   key            fresh menu   play           pause menu   game over
//   Enter, Space   Play         (Space jumps)  Play         Play ("Save Me")
//   Esc, P         Play         Pause          Play         nothing
//   R              (hidden)     nothing        Restart      Restart
//   M              Sound        nothing        Sound        Sound
//
// Gamepad: stick and d-pad steer (up jumps), A as Space, Start as Esc but also "Save Me", X as
// R, Y as M, B closes the store and leaderboard screens (as Esc does first).
class DesktopControls {
 public:
  DesktopControls(Engine& engine, SdlTouchInput& touch) : engine_(engine), touch_(touch) {}

  WindowRequest HandleEvent(const SDL_Event& event);
  // Once a frame, before it runs: a held key lets go once the run stops.
  void BeforeFrame();
  // The pause button's click, while a run plays: for a lost focus or controller.
  void PauseRun();
  int GamepadCount() const { return gamepads_.Count(); }

 private:
  using Side = SdlTouchInput::Side;

  WindowRequest OnKeyDown(const SDL_KeyboardEvent& key);
  void OnGamepadButton(int button);
  void OnStick(int axis, int value);
  void Hold(int source, Side side);
  void Release(int source);
  void Jump();
  void Confirm();
  void PauseOrPlay();
  bool CloseScreen();
  bool Press(std::string_view name);
  bool Playing() const;
  bool GameOver() const;

  Engine& engine_;
  SdlTouchInput& touch_;
  SdlGamepads gamepads_;
  std::map<int, Side> holding_;  // by the key or button that holds
  bool stickUp_ = false;
};

}  // namespace rollway
