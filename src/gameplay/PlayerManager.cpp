#include "gameplay/PlayerManager.h"

#include <cmath>

#include "core/EventManager.h"
#include "platform/Clock.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/RigidBody.h"
#include "platform/TextForm.h"
#include "store/SkinAt.h"

namespace rollway {

void PlayerManager::OnCreate() {
  rb_ = Object().GetComponent<RigidBody>();
  EventManager::ObstaclePassed.Subscribe(ROLLWAY_CALLBACK(IncreaseSpeed));
  EventManager::StarTaken.Subscribe(ROLLWAY_CALLBACK(IncreaseSpeed));
  EventManager::Resume.Subscribe(ROLLWAY_CALLBACK(Respawn));
  attempts = 10.0f;
}

void PlayerManager::OnDestroy() {
  EventManager::ObstaclePassed.Unsubscribe(ROLLWAY_CALLBACK(IncreaseSpeed));
  EventManager::StarTaken.Unsubscribe(ROLLWAY_CALLBACK(IncreaseSpeed));
  EventManager::Resume.Unsubscribe(ROLLWAY_CALLBACK(Respawn));
}

void PlayerManager::OnPhysicsStep() {
  // A jump too weak to lift the ball, or undone by a hit in the same step, leaves it on the
  // ground with no contact left to begin: once the jump's step is over, a ball that still
  // touches the ground and does not rise is on the ground again (silently: it never left).
  if (stepsSinceJump_ && ++*stepsSinceJump_ > 1 && rb_->Velocity().y <= 0.0f) {
    stepsSinceJump_.reset();
    isCollide_ = true;
  }
  if (!isCollide_) return;
  const Vector3 velocity = rb_->Velocity();
  rb_->AddForce(Vector3::Forward() * speed - Vector3::Forward() * std::abs(velocity.x));
}

void PlayerManager::Jump() {
  if (!isCollide_) return;
  isCollide_ = false;
  if (groundContacts_ > 0) stepsSinceJump_ = 0;
  rb_->AddForce(Vector3::Up() * jump);
  Log::Info("Jump. Force: " + ToText(jump));
}

void PlayerManager::AddHorizontalForce(float force) {
  const Vector3 push = Vector3::Left() * force;
  rb_->AddForce(isCollide_ ? push : push * flightControl);
  // Every frame of a swipe: not worth its text when nobody keeps it.
  if (Log::InfoHeard()) {
    Log::Info("Horizontal move: " + ToText(push) + ", isCollide = " + ToText(isCollide_));
  }
}

void PlayerManager::IncreaseSpeed() { speed += increasingSpeedStep; }

void PlayerManager::AddAttempts() { attempts += 10.0f; }

void PlayerManager::Respawn() {
  const Vector3 p = Object().Position();
  if (p.y >= 0.0f) return;
  const Vector3 size = Object().GetComponent<Collider>()->WorldBounds().Size();
  Object().SetPosition({0.0f, size.y * 0.5f, p.z});
  rb_->SetVelocity(Vector3::Zero());
  rb_->SetAngularVelocity(Vector3::Zero());
}

void PlayerManager::ChangeSkin(std::int32_t id) {
  // The id comes from the stored choice: one outside the list is ignored.
  MaterialPtr skin = SkinAt(skins, id);
  if (!skin) return;
  if (auto* renderer = Object().GetComponent<MeshRenderer>()) renderer->material = std::move(skin);
}

void PlayerManager::OnContactBegin(const Contact& other) {
  if (other.Tag() == "Ground") {
    ++groundContacts_;
    stepsSinceJump_.reset();
    isCollide_ = true;
    if (Time().TimeSinceLevelLoad() > 1.0f) EventManager::HitGround.Publish();
  } else if (other.Tag() == "Wall") {
    EventManager::HitWall.Publish();
  }
}

void PlayerManager::OnContactEnd(const Contact& other) {
  if (other.Tag() == "Ground") {
    if (--groundContacts_ <= 0) stepsSinceJump_.reset();  // off the ground: a real jump
    isCollide_ = false;
  } else if (other.Tag() == "Wall") {
    EventManager::HitWall.Publish();
  }
}

}  // namespace rollway
