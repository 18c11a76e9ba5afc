#pragma once

namespace rollway::tuning {

// Course geometry. Three lanes two units apart; low curbs that a jump clears, so a careless
// jump can still fall off the track.
inline constexpr float kLaneSpacing = 2.0f;
inline constexpr float kTrackWidth = 7.0f;
// One piece, one collider: it leapfrogs so that at least a sixth of it, 200 units, lies ahead of
// the ball, beyond the camera's far plane; as much always lies behind.
inline constexpr float kTrackLength = 1200.0f;
inline constexpr float kWallHeight = 0.6f;
inline constexpr float kWallThickness = 0.4f;

// The ball. Radius 0.5 and mass 1 keep the forces below in plain units.
inline constexpr float kBallRadius = 0.5f;
inline constexpr float kBallMass = 1.0f;
// Drag 0.8 (that fraction of the speed lost per second) against the drive `speed` of 32 gives a
// cruising speed of about 18 units/s, reached in a couple of seconds; every point adds 0.2 to
// the drive, about 0.12 units/s. The same drag settles a sideways push within a second, and the
// angular drag keeps a ball rolling sideways from carrying on after it.
inline constexpr float kBallDrag = 0.8f;
inline constexpr float kBallAngularDrag = 0.8f;
inline constexpr float kBallFriction = 0.6f;
inline constexpr float kSpeed = 32.0f;
inline constexpr float kIncreasingSpeedStep = 0.2f;
// A jump acts over one physics step: 420 N for 1/60 s gives 7 units/s upwards, about 1.5 units
// of height for the ball's underside and a second in the air: enough to clear a block.
inline constexpr float kJump = 420.0f;
// In the air a swipe still steers, at half strength.
inline constexpr float kFlightControl = 0.5f;

// Touch. Units are a 720-wide portrait screen's pixels. A 200-unit swipe (under a third of the
// screen's width) moves the ball one lane, two units; a jump swipe needs 20 units in one frame,
// which a flick has and a slow drift has not.
inline constexpr float kSwipeForce = 1.1f;
inline constexpr float kJumpSwipeSensitivity = 20.0f;

// The course: a piece every 18 units (about a second at the start), pre-filled 120 units ahead
// so the first seconds are populated and new pieces appear beyond the fog.
inline constexpr float kCourseStep = 18.0f;
inline constexpr float kCourseAhead = 120.0f;

// Clean-up and fall-off zones, and the camera.
inline constexpr float kDestroyerBehind = 20.0f;
inline constexpr float kDeathZoneDepth = -6.0f;

}  // namespace rollway::tuning
