#pragma once

namespace rollway::tuning {

// Course geometry. Three lanes two units apart; low curbs that a jump clears, so a careless
// jump can still fall off the track.
inline constexpr float kLaneSpacing = 2.0f;
inline constexpr float kTrackWidth = 7.0f;
inline constexpr float kTrackLength = 240.0f;  // one piece: 40 units of track always behind
inline constexpr float kWallHeight = 0.6f;
inline constexpr float kWallThickness = 0.4f;

// The ball. Radius 0.5 and mass 1 keep the forces below in plain units.
inline constexpr float kBallRadius = 0.5f;
inline constexpr float kBallMass = 1.0f;
// Linear drag sets the cruising speed: the drive `speed` against drag 0.4 per second gives
// about 20 units/s at the start, rising by about 0.2 units/s per point.
inline constexpr float kBallDrag = 0.4f;
inline constexpr float kBallFriction = 0.6f;
inline constexpr float kSpeed = 10.0f;
inline constexpr float kIncreasingSpeedStep = 0.1f;
// A jump acts over one physics step: 360 N for 1/60 s gives 6 units/s upwards, about 1.8 units
// of height and 1.2 s in the air: enough to clear a block and land a lane further on.
inline constexpr float kJump = 360.0f;
// In the air a swipe still steers, at half strength.
inline constexpr float kFlightControl = 0.5f;

// Touch. Units are pixels of a 720-wide portrait screen. A 200-pixel swipe moves the ball by
// about one lane; a jump swipe needs 20 pixels in one frame, which a flick has and a drift not.
inline constexpr float kSwipeForce = 1.5f;
inline constexpr float kJumpSwipeSensitivity = 20.0f;

// The course: a piece every 18 units (about a second at the start), pre-filled 120 units ahead
// so the first seconds are populated and new pieces appear beyond the fog.
inline constexpr float kCourseStep = 18.0f;
inline constexpr float kCourseAhead = 120.0f;

// Clean-up and fall-off zones, and the camera.
inline constexpr float kDestroyerBehind = 20.0f;
inline constexpr float kDeathZoneDepth = -6.0f;

}  // namespace rollway::tuning
