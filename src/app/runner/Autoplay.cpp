#include "app/runner/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gameplay/Rotation.h"
#include "gameplay/Transformation.h"
#include "host/engine/Engine.h"
#include "host/input/ScriptedTouchInput.h"
#include "host/input/UiInput.h"
#include "platform/Button.h"
#include "platform/Collider.h"
#include "platform/MathUtil.h"
#include "platform/RigidBody.h"

namespace rollway {
namespace {

constexpr float kTrackHalfWidth = 2.9f;  // where the ball's centre may go
constexpr float kClearance = 0.75f;      // ball radius and a margin
constexpr float kJumpLead = 0.42f;       // seconds before an obstacle to take off
constexpr float kMaxFingerMove = 60.0f;  // touch units a finger moves in a frame

struct Hazard {
  float minX, maxX;
  float nearZ, farZ;
  float top;
  bool mustJump;  // spinning: no lane is safe, jump it
};

// The obstacle's body: its first collider that is not a pass volume.
const Collider* SolidOf(const GameObject& object) {
  for (const auto& component : object.Components()) {
    const auto* collider = dynamic_cast<const Collider*>(component.get());
    if (collider != nullptr && !collider->IsTrigger()) return collider;
  }
  return nullptr;
}

// The x range an obstacle may take while the ball gets there: sliders over their whole swing.
Hazard HazardOf(const Obstacle& obstacle, const Collider& solid) {
  const GameObject& object = obstacle.Object();
  const Bounds bounds = solid.WorldBounds();
  Hazard hazard{bounds.Min().x, bounds.Max().x, bounds.Min().z,
                bounds.Max().z, bounds.Max().y, false};
  if (const auto* motion = object.GetComponent<Transformation>(); motion && motion->Enabled()) {
    const float parentX = object.Parent() ? object.Parent()->Position().x : 0.0f;
    const float half =
        bounds.extents.x *
        std::max(1.0f, std::abs(motion->scaleEnd.x) / std::max(0.01f, object.LocalScale().x));
    const float a = parentX + motion->startPos.x, b = parentX + motion->endPos.x;
    if (!IsApproximatelyZero(motion->startPos) || !IsApproximatelyZero(motion->endPos)) {
      hazard.minX = std::min(a, b) - half;
      hazard.maxX = std::max(a, b) + half;
    } else {
      hazard.minX = bounds.center.x - half;
      hazard.maxX = bounds.center.x + half;
    }
  }
  if (object.GetComponent<Rotation>() != nullptr) hazard.mustJump = true;
  return hazard;
}

}  // namespace

Autoplay::Autoplay(Engine& engine, ScriptedTouchInput& touch, bool continueAfterGameOver)
    : engine_(engine), touch_(touch), continueAfterGameOver_(continueAfterGameOver) {
  engine_.GetScene().Watch(this);
}

Autoplay::~Autoplay() { engine_.GetScene().Watch(nullptr); }

void Autoplay::Joined(Component& component) {
  players_.Joined(component);
  inputs_.Joined(component);
  menus_.Joined(component);
  obstacles_.Joined(component);
  stars_.Joined(component);
}

void Autoplay::Leaving(Component& component) {
  players_.Leaving(component);
  inputs_.Leaving(component);
  menus_.Leaving(component);
  obstacles_.Leaving(component);
  stars_.Leaving(component);
}

std::optional<Autoplay::Plan> Autoplay::Look() const {
  const auto* player = players_.FirstLive();
  if (player == nullptr) return {};
  const Vector3 ball = player->Object().Position();
  const float speed = std::max(4.0f, player->Object().GetComponent<RigidBody>()->Velocity().z);
  const float horizon = speed * 1.6f + 4.0f;

  std::vector<Hazard> hazards;
  obstacles_.ForEachLive([&](const Obstacle& obstacle) {
    const Collider* solid = SolidOf(obstacle.Object());
    if (!obstacle.IsLive() || solid == nullptr) return;
    const Hazard hazard = HazardOf(obstacle, *solid);
    const bool hidden = hazard.top < 0.0f;
    if (hidden || hazard.farZ < ball.z - 0.6f || hazard.nearZ > ball.z + horizon) return;
    hazards.push_back(hazard);
  });
  // The stars within reach, gathered once for every candidate x below.
  std::vector<Vector3> stars;
  stars_.ForEachLive([&](const Star& star) {
    if (!star.IsLive() || star.IsTaken()) return;
    const Vector3 p = star.Object().Position();
    if (p.z > ball.z && p.z < ball.z + horizon && p.y < 1.5f) stars.push_back(p);
  });

  float bestX = ball.x;
  float bestCost = std::numeric_limits<float>::max();
  for (float x = -kTrackHalfWidth; x <= kTrackHalfWidth + 1e-3f; x += 0.1f) {
    float cost = std::abs(x - ball.x) * 0.4f + std::abs(x) * 0.1f;
    for (const Hazard& h : hazards) {
      if (h.mustJump) continue;
      if (x > h.minX - kClearance && x < h.maxX + kClearance) {
        // Nearer hazards matter more; one beyond reach of a sideways move matters less.
        cost += 100.0f / (1.0f + std::max(0.0f, h.nearZ - ball.z) * 0.1f);
      }
    }
    for (const Vector3& p : stars) {
      if (std::abs(p.x - x) < 0.6f) cost -= 3.0f;
    }
    if (cost < bestCost) {
      bestCost = cost;
      bestX = x;
    }
  }

  // Jump what cannot be steered round: the spinners, and whatever is still in the way when
  // the take-off moment comes.
  bool jump = false;
  for (const Hazard& h : hazards) {
    const float lead = (h.nearZ - ball.z - kClearance) / speed;
    const bool inTheWay =
        h.mustJump || (ball.x > h.minX - kClearance + 0.1f && ball.x < h.maxX + kClearance - 0.1f);
    if (inTheWay && lead > 0.0f && lead < kJumpLead) jump = true;
  }
  return Plan{bestX, jump};
}

void Autoplay::Steer(const Plan& plan) {
  const auto* player = players_.FirstLive();
  const auto* input = inputs_.FirstLive();
  const auto* body = player->Object().GetComponent<RigidBody>();
  if (!fingerDown_) {
    touch_.Began(engine_.GetScreen().TouchCentre());
    fingerDown_ = true;
    return;
  }
  ++framesSinceJump_;
  if (plan.jump && player->IsCollide() && framesSinceJump_ > 20) {
    touch_.Moved({0.0f, 40.0f});
    framesSinceJump_ = 0;
    return;
  }
  // A sideways speed towards the target that settles as it gets there.
  const float x = player->Object().Position().x;
  const float wanted = std::clamp((plan.targetX - x) * 4.0f, -9.0f, 9.0f);
  const float change = wanted - body->Velocity().x;
  const float reach = player->IsCollide() ? 1.0f : player->flightControl;
  const float perUnit = input->force * engine_.GetClock().FixedDeltaTime() / body->mass * reach;
  const float move =
      perUnit > 0.0f ? std::clamp(change / perUnit, -kMaxFingerMove, kMaxFingerMove) : 0.0f;
  if (std::abs(move) < 0.5f) {
    touch_.Stationary();
  } else {
    touch_.Moved({move, 0.0f});
  }
}

void Autoplay::BeforeFrame() {
  if (touch_.Queued() > 0) return;
  if (engine_.GetClock().TimeScale() == 0.0f) {
    const auto* ui = menus_.FirstLive();
    if (fingerDown_) {
      touch_.Ended();
      fingerDown_ = false;
      return;
    }
    if (ui == nullptr || !ui->playBtn->Object().ActiveInHierarchy()) return;
    const bool freshMenu = engine_.GetClock().TimeSinceLevelLoad() == 0.0f;
    framesOver_ = ui->isGameOver ? framesOver_ + 1 : 0;
    // A pause is the script's to answer; "Save Me" waits while it cannot be pressed.
    if (freshMenu || (continueAfterGameOver_ && framesOver_ > kFramesBeforeContinue)) {
      if (engine_.GetUiInput()->Press(ui->playBtn->Object())) framesOver_ = 0;
    }
    return;
  }
  if (const auto plan = Look()) Steer(*plan);
}

}  // namespace rollway
