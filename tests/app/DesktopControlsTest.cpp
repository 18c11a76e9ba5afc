/*
 * Drives the desktop controls with keyboard and gamepad events and judges the outcome by the lines
 * the game logs. A launch sets up the engine, the touch source, the controls and then the scene,
 * and the tests reach further states from that fresh menu. An input goes through HandleEvent first
 * and takes effect over the frames that follow. The log is cleared before an input and turned into
 * a set of actions afterwards, so the order of clearing, sending, running frames and reading
 * matters. The gamepad tests use the same check on events that SDL queues for a virtual pad.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/window/DesktopControls.h"
#include "core/EventManager.h"
#include "host/input/SdlTouchInput.h"
#include "host/input/UiInput.h"
#include "scene/SceneZero.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

// What a frame's log shows was done, by the lines the game itself writes.
enum class Did { Play, Pause, Restart, Sound, Jump, SteerLeft };

// Returns a set, so an action logged in several frames counts once and the order is lost. Lines
// that match nothing are ignored: an empty result means that none of these six actions was seen,
// not that the log was empty.
std::set<Did> WhatWasDone(const std::vector<std::string>& lines) {
  std::set<Did> done;
  for (const std::string& line : lines) {
    // Actions logged before the first unsubscription are kept, so one that preceded the reload
    // would show up beside Restart and fail an exact comparison.
    if (line.starts_with("Unsubscribed: ")) {
      // What follows is the reloaded scene starting up, not the key's doing.
      done.insert(Did::Restart);
      break;
    }
    if (line == "Event published. Callback: Game (LevelManager) => Resume") done.insert(Did::Play);
    if (line == "Event published. Callback: Game (LevelManager) => Pause") done.insert(Did::Pause);
    if (line.starts_with("Preferences saved. volume = ")) done.insert(Did::Sound);
    if (line == "Swipe vertical") done.insert(Did::Jump);
    // The sign directly after the bracket is that of the first component: "(-1.5" counts as a move
    // to the left, while "(1.5, -2" does not.
    if (line.starts_with("Horizontal move: (-")) done.insert(Did::SteerLeft);
  }
  return done;
}

// Scene 0 with the window's own touch source and the keys and gamepads acting on it.
class DesktopControlsTest : public testing::SceneFixture {
 protected:
  DesktopControlsTest() { Launch(); }

  // A new launch on the same data folder, up to its fresh menu.
  void Launch() {
    // The order matters: the touch source must exist before the engine and the controls are given
    // a reference to it, and both are in place before the scene loads.
    Relaunch();
    touch_ = std::make_unique<SdlTouchInput>();
    GetEngine().AttachTouch(*touch_);
    // The callback looks up touch_ when it runs instead of holding the object, so it begins the
    // frame on the source of the current launch.
    GetEngine().OnInput([this] { touch_->BeginFrame(kFrame); });
    controls_ = std::make_unique<DesktopControls>(GetEngine(), *touch_);
    GetEngine().LoadScene(BuildSceneZero);
    Frames(2);
  }

  // Takes key events only, since it fills the key member of the SDL_Event union. The fields not
  // set here stay zero, so the press is not marked as a repeat.
  WindowRequest Send(Uint32 type, SDL_Keycode key, Uint16 mods = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mods;
    return controls_->HandleEvent(event);
  }

  // A key pressed and let go, then a few frames: what the game did.
  std::set<Did> Tap(SDL_Keycode key) {
    // Clearing first limits the result to this key. Press and release are both sent before any
    // frame runs, so this also covers a tap shorter than one frame; the four frames after it give
    // the game time to act and log.
    ClearLog();
    Send(SDL_KEYDOWN, key);
    Send(SDL_KEYUP, key);
    Frames(4);
    return WhatWasDone(LogLines());
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Frames are run one by one because BeforeFrame has to come ahead of each of them; a single
      // RunFrames(count) would follow just one call.
      controls_->BeforeFrame();
      RunFrames(1);
    }
  }

  // Declared before controls_, which is built with a reference to it: members are destroyed in
  // reverse order, so the controls go first.
  std::unique_ptr<SdlTouchInput> touch_;
  std::unique_ptr<DesktopControls> controls_;
};

TEST_F(DesktopControlsTest, EachKeyPressesWhatItsButtonWouldInEveryState) {
  enum class State { FreshMenu, Play, PauseMenu, GameOver, GameOverOffline };
  struct Case {
    State state;
    SDL_Keycode key;
    std::set<Did> done;
  };
  // Each row names the complete set of actions expected, so an empty set demands that the key does
  // none of them in that state.
  const Case cases[] = {
      {State::FreshMenu, SDLK_RETURN, {Did::Play}},
      {State::FreshMenu, SDLK_SPACE, {Did::Play}},
      {State::FreshMenu, SDLK_ESCAPE, {Did::Play}},
      {State::FreshMenu, SDLK_p, {Did::Play}},
      {State::FreshMenu, SDLK_r, {}},  // Restart is hidden on a fresh menu
      {State::FreshMenu, SDLK_m, {Did::Sound}},
      {State::FreshMenu, SDLK_LEFT, {}},  // steering waits for play
      {State::Play, SDLK_RETURN, {}},
      {State::Play, SDLK_SPACE, {Did::Jump}},
      {State::Play, SDLK_ESCAPE, {Did::Pause}},
      {State::Play, SDLK_p, {Did::Pause}},
      {State::Play, SDLK_r, {}},
      {State::Play, SDLK_m, {}},  // the sound switch is on the menu only
      {State::Play, SDLK_a, {Did::SteerLeft}},
      {State::PauseMenu, SDLK_RETURN, {Did::Play}},
      {State::PauseMenu, SDLK_SPACE, {Did::Play}},
      {State::PauseMenu, SDLK_ESCAPE, {Did::Play}},
      {State::PauseMenu, SDLK_p, {Did::Play}},
      {State::PauseMenu, SDLK_r, {Did::Restart}},
      {State::PauseMenu, SDLK_m, {Did::Sound}},
      {State::GameOver, SDLK_RETURN, {Did::Play}},  // "Save Me"
      {State::GameOver, SDLK_SPACE, {Did::Play}},
      {State::GameOver, SDLK_ESCAPE, {}},
      {State::GameOver, SDLK_p, {}},
      {State::GameOver, SDLK_r, {Did::Restart}},
      {State::GameOver, SDLK_m, {Did::Sound}},
      {State::GameOverOffline, SDLK_RETURN, {}},  // "Check internet connection!" is disabled
      {State::GameOverOffline, SDLK_SPACE, {}},
  };
  for (const Case& c : cases) {
    // The state is printed as its position in the enum, from 0: "state 2" is PauseMenu.
    SCOPED_TRACE(::testing::Message()
                 << "state " << static_cast<int>(c.state) << ", key " << SDL_GetKeyName(c.key));
    // A new launch for every row keeps one key's effect, such as a restart or a switched sound,
    // from deciding the next row's starting state.
    Launch();
    if (c.state != State::FreshMenu) {
      // Return presses Play on the fresh menu, so the four other states are all reached from a run
      // in progress.
      Tap(SDLK_RETURN);
      Frames(10);  // a menu shown in the first 0.1 s of a scene has no Restart
    }
    if (c.state == State::PauseMenu) Tap(SDLK_ESCAPE);
    if (c.state == State::GameOverOffline) {
      // Pinned before the game over is published, so the network is already out of reach when the
      // game-over menu appears.
      GetEngine().GetNetwork().Pin(NetworkReachability::NotReachable);
    }
    if (c.state == State::GameOver || c.state == State::GameOverOffline) {
      // Publishing the event ends the run directly, without having to lose it by play.
      EventManager::GameOver.Publish();
      Frames(2);
    }
    // The sets must be equal, so an extra action fails too: Space during play has to jump without
    // also pausing.
    EXPECT_EQ(Tap(c.key), c.done);
  }
}

TEST_F(DesktopControlsTest, BackClosesTheStoreAndLeaderboardAndNoKeyReachesTheMenuUnderThem) {
  struct Case {
    const char* opener;
    const char* screen;
    SDL_Keycode back;  // SDLK_UNKNOWN: the gamepad's B
  };
  const Case cases[] = {
      {"Store", "StoreScreen", SDLK_ESCAPE},
      {"Store", "StoreScreen", SDLK_UNKNOWN},
      {"Leaderboard", "LeaderboardScreen", SDLK_ESCAPE},
      {"Leaderboard", "LeaderboardScreen", SDLK_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opener) + (c.back == SDLK_UNKNOWN ? ", B" : ", Esc"));
    Launch();
    ASSERT_TRUE(GetEngine().GetUiInput()->PressNamed(c.opener));
    Frames(2);
    // Looked up anew in each case, since Launch has built another scene by then.
    const GameObject* screen = GetScene().Find(c.screen);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->ActiveInHierarchy());
    // Play, Sound and the rest are still active under the screen, but out of a finger's reach.
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_SPACE, SDLK_m, SDLK_p}) {
      // On the bare menu Return, Space and P would play and M would switch the sound, so an empty
      // set shows that the open screen holds them back.
      EXPECT_EQ(Tap(key), std::set<Did>{}) << SDL_GetKeyName(key);
    }
    // The keys above must not have closed the screen either, or the check of the back key below
    // would prove nothing.
    ASSERT_TRUE(screen->ActiveInHierarchy());
    if (c.back == SDLK_UNKNOWN) {
      // The event is built by hand, so B can be tested here without a controller attached to SDL.
      SDL_Event event{};
      event.type = SDL_CONTROLLERBUTTONDOWN;
      event.cbutton.button = SDL_CONTROLLER_BUTTON_B;
      controls_->HandleEvent(event);
      Frames(2);
    } else {
      // Esc on the bare menu resumes play, so an empty set shows that one press does not close the
      // screen and go on to the menu below.
      EXPECT_EQ(Tap(c.back), std::set<Did>{}) << "closing is all that Esc does";
    }
    EXPECT_FALSE(screen->ActiveInHierarchy());
    EXPECT_EQ(Tap(SDLK_RETURN), std::set<Did>{Did::Play}) << "the menu is in reach again";
  }
}

TEST_F(DesktopControlsTest, WindowKeysNeedTheirModifiersAndNeverReachTheGame) {
  struct Case {
    SDL_Keycode key;
    Uint16 mods;
    WindowRequest request;
  };
  // Plain Q is the counterpart to Ctrl+Q: without the modifier it must request nothing. The rows
  // share one launch, which works because none of them may move the game off the fresh menu.
  const Case cases[] = {
      {SDLK_F11, KMOD_NONE, WindowRequest::ToggleFullscreen},
      {SDLK_RETURN, KMOD_LALT, WindowRequest::ToggleFullscreen},
      {SDLK_q, KMOD_LCTRL, WindowRequest::Quit},
      {SDLK_q, KMOD_NONE, WindowRequest::None},
      {SDLK_F12, KMOD_NONE, WindowRequest::Screenshot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    ClearLog();
    // The request is the return value of the key-down; the frames after the key-up then show
    // whether the game reacted as well.
    EXPECT_EQ(Send(SDL_KEYDOWN, c.key, c.mods), c.request);
    Send(SDL_KEYUP, c.key, c.mods);
    Frames(2);
    EXPECT_EQ(WhatWasDone(LogLines()), std::set<Did>{}) << "Alt+Enter must not also press Play";
  }
}

// A virtual controller, attached and detached as a real one is plugged in and out.
class VirtualGamepad {
 public:
  // Needs SDL's joystick support to be running. If attaching fails, the index is negative, opening
  // it gives null and Plugged() reports false, so a test has to check that before using the pad.
  VirtualGamepad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full count of axes and buttons, SDL's controller enum values can be used directly
    // as indices in Axis and Button.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualGamepad() { Unplug(); }

  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }
  void Unplug() {
    // Makes a second call harmless: the destructor calls this again after a test has unplugged the
    // pad itself.
    if (joystick_ == nullptr) return;
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(index_);
    joystick_ = nullptr;
  }
  bool Plugged() const { return joystick_ != nullptr; }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class GamepadTest : public DesktopControlsTest {
 protected:
  GamepadTest() {
    // Lets controller events through although no window of the test process has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The result is kept for the test to assert, as gtest's fatal assertions cannot be used in a
    // constructor.
    sdl_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  ~GamepadTest() override {
    controls_.reset();  // closes its controllers before SDL goes
    // SDL counts initialisations of a subsystem, so only a successful one is balanced by a quit.
    if (sdl_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  // SDL's events since the last call, handed to the controls, then a few frames.
  std::set<Did> Pump() {
    // Cleared before the events are handed over, so anything logged while they are handled counts
    // too. Polling also updates SDL's devices, which turns a button or axis set just before into
    // an event within this call.
    ClearLog();
    SDL_Event event;
    while (SDL_PollEvent(&event)) controls_->HandleEvent(event);
    Frames(4);
    return WhatWasDone(LogLines());
  }

  std::set<Did> Press(VirtualGamepad& pad, SDL_GameControllerButton button) {
    pad.Button(button, true);
    // SDL compares a pad's state from one update to the next. Without an update here, the button
    // would be up again before SDL had noticed it down, and no press would be reported.
    SDL_PumpEvents();
    pad.Button(button, false);
    return Pump();
  }

  bool sdl_ = false;
};

TEST_F(GamepadTest, APadPluggedInMidRunPlaysAndUnpluggingItPausesTheRun) {
  ASSERT_TRUE(sdl_) << SDL_GetError();
  Tap(SDLK_RETURN);  // the run plays, from the keyboard
  VirtualGamepad pad;
  ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
  // Delivers SDL's notice of the new device; the controls count the pad once they have handled it.
  Pump();
  ASSERT_EQ(controls_->GamepadCount(), 1);

  EXPECT_EQ(Press(pad, SDL_CONTROLLER_BUTTON_A), std::set<Did>{Did::Jump});
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(Pump(), std::set<Did>{Did::SteerLeft});
  // The release is pumped and its result dropped, so the steering seen next can come from the
  // stick alone.
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  Pump();
  // An axis runs from -32768 to 32767, so this is the stick pushed nearly all the way to the left.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_EQ(Pump(), std::set<Did>{Did::SteerLeft}) << "the stick steers as the d-pad does";
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Pump();

  EXPECT_EQ(Press(pad, SDL_CONTROLLER_BUTTON_START), std::set<Did>{Did::Pause});
  // Besides testing resume, this puts the run back into play, so that unplugging has something to
  // pause.
  EXPECT_EQ(Press(pad, SDL_CONTROLLER_BUTTON_START), std::set<Did>{Did::Play});

  pad.Unplug();
  EXPECT_EQ(Pump(), std::set<Did>{Did::Pause});
  EXPECT_EQ(controls_->GamepadCount(), 0);
  EXPECT_EQ(GetClock().TimeScale(), 0.0f);
}

}  // namespace
}  // namespace rollway
