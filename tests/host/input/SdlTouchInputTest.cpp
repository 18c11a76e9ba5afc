/*
 * Feeds SdlTouchInput with SDL finger events and key actions and checks the single touch it
 * reports on each frame. A test is a script of Frame rows that Play() runs against a fresh input:
 * first the row's events, then its key actions, then BeginFrame(), then the comparison. The
 * scripts show that a gesture is spread over frames with one phase each, even when its events
 * arrive together, and that keys produce the same kind of touch as a real finger.
 */
#include <functional>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "host/input/SdlTouchInput.h"

namespace rollway {
namespace {

// SDL gives finger positions as shares of the window from 0 to 1, with y growing downwards. The id
// is the same in each event, so they belong to one finger.
SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = 3;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

using Side = SdlTouchInput::Side;
using KeyAction = std::function<void(SdlTouchInput&)>;

KeyAction Hold(Side side) {
  // The side is captured by value, since the action runs long after this function has returned.
  return [side](SdlTouchInput& input) { input.HoldSide(side); };
}
KeyAction Release(Side side) {
  return [side](SdlTouchInput& input) { input.ReleaseSide(side); };
}
KeyAction Flick() {
  return [](SdlTouchInput& input) { input.Flick(); };
}

struct Frame {
  std::vector<SDL_Event> events;  // arriving before the frame
  bool touching;
  TouchPhase phase;
  Vector2 position;
  Vector2 delta;
  std::vector<KeyAction> keys = {};  // the keys' finger, before the frame
};

void Play(const std::vector<Frame>& frames) {
  SdlTouchInput input;
  input.SetScreenSize(720.0f, 1280.0f);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    for (const SDL_Event& event : frames[i].events) input.HandleEvent(event);
    for (const KeyAction& key : frames[i].keys) key(input);
    input.BeginFrame(1.0f / 60.0f);
    // Fatal, because GetTouch(0) makes no sense without a touch. It leaves Play() but not the
    // calling test.
    ASSERT_EQ(input.TouchCount(), frames[i].touching ? 1 : 0);
    // For a row without a touch, the phase and positions are just fillers.
    if (!frames[i].touching) continue;
    const Touch touch = input.GetTouch(0);
    EXPECT_EQ(touch.phase, frames[i].phase);
    EXPECT_FLOAT_EQ(touch.position.x, frames[i].position.x);
    EXPECT_FLOAT_EQ(touch.position.y, frames[i].position.y);
    EXPECT_FLOAT_EQ(touch.deltaPosition.x, frames[i].delta.x);
    EXPECT_FLOAT_EQ(touch.deltaPosition.y, frames[i].delta.y);
  }
}

TEST(SdlTouchInputTest, AQuickSwipeWithinOneFrameStillBeginsMovesAndEnds) {
  // Touch units: 720 across, y up from the bottom of a 1280-high portrait screen.
  Play({
      {{Finger(SDL_FINGERDOWN, 0.5f, 0.75f), Finger(SDL_FINGERMOTION, 0.6f, 0.75f),
        Finger(SDL_FINGERUP, 0.6f, 0.75f)},
       true,
       TouchPhase::Began,
       {360.0f, 320.0f},
       {}},
      {{}, true, TouchPhase::Moved, {432.0f, 320.0f}, {72.0f, 0.0f}},
      {{}, true, TouchPhase::Ended, {432.0f, 320.0f}, {}},
      {{}, false, TouchPhase::Ended, {}, {}},
  });
}

TEST(SdlTouchInputTest, AHeldStillFingerIsStationaryUntilLifted) {
  Play({
      {{Finger(SDL_FINGERDOWN, 0.25f, 0.5f)}, true, TouchPhase::Began, {180.0f, 640.0f}, {}},
      {{}, true, TouchPhase::Stationary, {180.0f, 640.0f}, {}},
      {{Finger(SDL_FINGERUP, 0.25f, 0.5f)}, true, TouchPhase::Ended, {180.0f, 640.0f}, {}},
  });
}

TEST(SdlTouchInputTest, KeysBecomeAFingerOfTheirOwn) {
  // Half of the 720 by 1280 screen that Play() sets: the keys' finger goes down there.
  const Vector2 centre{360.0f, 640.0f};
  const float nudge = SdlTouchInput::kKeyNudge;
  const float flick = SdlTouchInput::kKeyFlick;
  // A tapped arrow: a short sideways swipe.
  Play({
      {{}, true, TouchPhase::Began, centre, {}, {Hold(Side::Right), Release(Side::Right)}},
      {{}, true, TouchPhase::Moved, {centre.x + nudge, centre.y}, {nudge, 0.0f}},
      {{}, true, TouchPhase::Ended, {centre.x + nudge, centre.y}, {}},
      {{}, false, TouchPhase::Ended, {}, {}},
  });
  // A held left side moves a lane at once and, once held longer than a tap, drags on every
  // frame; a flick swipes upwards.
  const float drag = SdlTouchInput::kKeyDragSpeed / 60.0f;
  const Vector2 nudged{centre.x - nudge, centre.y};
  std::vector<Frame> held = {
      {{}, true, TouchPhase::Began, centre, {}, {Hold(Side::Left)}},
      {{}, true, TouchPhase::Moved, nudged, {-nudge, 0.0f}},
  };
  const auto tapFrames = static_cast<int>(SdlTouchInput::kKeyTapSeconds * 60.0f);
  // Fills up to tapFrames rows, counting the Began and Moved rows already present. If a tap lasted
  // 0.2 s, that would be 12 rows, ten of them Stationary, and the drag would start on the
  // thirteenth.
  while (static_cast<int>(held.size()) < tapFrames) {
    held.push_back({{}, true, TouchPhase::Stationary, nudged, {}});
  }
  const Vector2 dragged{nudged.x - drag * 2.0f, nudged.y};
  held.push_back({{}, true, TouchPhase::Moved, {nudged.x - drag, nudged.y}, {-drag, 0.0f}});
  held.push_back({{}, true, TouchPhase::Moved, dragged, {-drag, 0.0f}});
  // The side is let go in the same frame as the flick, so the move is purely upwards with no drag
  // left in x.
  held.push_back({{},
                  true,
                  TouchPhase::Moved,
                  {dragged.x, dragged.y + flick},
                  {0.0f, flick},
                  {Release(Side::Left), Flick()}});
  // With no side held any more, the finger lifts on the frame after the flick.
  held.push_back({{}, true, TouchPhase::Ended, {dragged.x, dragged.y + flick}, {}});
  Play(held);
}

}  // namespace
}  // namespace rollway
