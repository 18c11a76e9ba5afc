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
// Against the drag on the ball and on its spin, the drive `speed` of 12 cruises at about 14
// units/s. Each obstacle passed and star taken adds 0.15 to the drive: the run is nearly twice
// as fast by score 300. The linear drag is low so that a jump keeps most of its speed, and the
// angular drag low so that the ball still spins as it lands instead of skidding.
inline constexpr float kBallDrag = 0.35f;
inline constexpr float kBallAngularDrag = 0.5f;
inline constexpr float kBallFriction = 0.6f;
inline constexpr float kSpeed = 12.0f;
inline constexpr float kIncreasingSpeedStep = 0.15f;
// Sideways the ball is held by a drag of its own, along x and on the spin about z that rolls it
// there: a push then carries it a distance in proportion to the push, reached within a quarter
// of a second and kept, with no overshoot. A lane change is one push of the finger, done before
// the next obstacle, and the forward roll is left as it was.
inline constexpr float kBallSidewaysDrag = 12.0f;
// Gravity pulls the ball harder than the world's 9.81: a jump is short and sharp. A jump acts
// over one physics step: 640 N for 1/60 s gives 10.7 units/s upwards, 1.7 units of height for
// the ball's underside (the tallest block is 1.4) and 0.73 s in the air.
inline constexpr float kBallGravityScale = 2.9f;
inline constexpr float kJump = 640.0f;
// Limits that hold the ball in the playfield at every score, applied within each physics step.
// The drive grows with the score without end; past 200 units/s, which the bot reaches near score
// 5,000 and a person not before 3,000, the ball goes no faster. A fast ball that clips a block's
// edge is flung up along it: it never rises above 2.9 (its jump peaks at 2.3). Sideways a hit
// may still throw it over a curb, as a careless jump may: it falls off the track.
inline constexpr float kBallMaxSpeed = 200.0f;
inline constexpr float kBallRiseCeiling = 2.9f;
// In the air a swipe still steers, at half strength.
inline constexpr float kFlightControl = 0.5f;

// Touch. Units are a 720-wide portrait screen's pixels. A 200-unit swipe (under a third of the
// screen's width) moves the ball one lane, two units; a jump swipe needs 20 units in one frame,
// which a flick has and a slow drift has not.
inline constexpr float kSwipeForce = 8.8f;
inline constexpr float kJumpSwipeSensitivity = 20.0f;

// The course: a piece every 18 units (about a second at the start), pre-filled 120 units ahead
// so the first seconds are populated and new pieces appear beyond the fog.
inline constexpr float kCourseStep = 18.0f;
inline constexpr float kCourseAhead = 120.0f;
// Past this z the world moves back by whole course steps: below 2048 a float is exact to an
// eighth of a millimetre, far finer than anything the physics or the picture can show.
inline constexpr float kOriginShiftAt = 100.0f * kCourseStep;

// Clean-up and fall-off zones, and the camera.
inline constexpr float kDestroyerBehind = 20.0f;
inline constexpr float kDeathZoneDepth = -6.0f;

}  // namespace rollway::tuning
