#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Material.h"

namespace rollway {

class RigidBody;

// The ball: driven forward while on the ground, jumps and takes sideways pushes, speeds up with
// every obstacle passed and star taken, holds the run's attempts.
class PlayerManager final : public Component {
 public:
  float speed = 0.0f;
  float jump = 0.0f;
  float increasingSpeedStep = 0.0f;
  float flightControl = 0.0f;
  float attempts = 0.0f;
  std::vector<MaterialPtr> skins;

  void Jump();
  void AddHorizontalForce(float force);
  void Respawn();
  void IncreaseSpeed();
  void AddAttempts();
  void ChangeSkin(std::int32_t id);

  bool IsCollide() const { return isCollide_; }

  // Component
  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnContactBegin(const Contact& other) override;
  void OnContactEnd(const Contact& other) override;
  void OnDestroy() override;

 private:
  RigidBody* rb_ = nullptr;
  bool isCollide_ = false;
  int groundContacts_ = 0;
  // Set by a jump that acted until the ball has left the ground: steps taken since the jump.
  std::optional<int> stepsSinceJump_;
};

}  // namespace rollway
