/*
 * Computes world transforms and activity on demand by walking up the parents; only local values
 * are stored. The world setters convert back into the parent's space, and SetParent relies on them
 * to hold an object in place. Transform changes take a new number from a shared pose clock, so
 * stamps can be compared along the parent chain. Changes of activity or parent are reported to the
 * scene, and Attach registers each new component with it.
 */
#include "platform/GameObject.h"

#include "platform/Scene.h"

namespace rollway {
namespace {

Vector3 Multiply(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Flattened axes yield 0 instead of infinity: under a parent scaled (2, 0, 1), an unrotated offset
// (4, 3, 5) becomes local (2, 0, 5).
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }

}  // namespace

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  scene_.NoteLivenessChange();
}

bool GameObject::InPlay() const {
  if (destroyed_) return false;
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->active_ || o->template_) return false;
  }
  return true;
}

bool GameObject::IsTemplate() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (o->template_) return true;
  }
  return false;
}

void GameObject::SetParent(GameObject* parent) {
  // Both are read before `parent_` changes, since they are computed through it; the setters at the
  // end turn them into local values under the new parent. The local scale is left alone, so the
  // world scale can change.
  const Vector3 position = Position();
  const Quaternion rotation = Rotation();
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = parent;
  NotePoseChange();
  scene_.NoteLivenessChange();
  if (parent_ != nullptr) parent_->children_.push_back(this);
  SetPosition(position);
  SetRotation(rotation);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

Vector3 GameObject::Position() const {
  return parent_ == nullptr ? localPosition_ : parent_->TransformPoint(localPosition_);
}

void GameObject::SetPosition(Vector3 position) {
  NotePoseChange();
  if (parent_ == nullptr) {
    localPosition_ = position;
    return;
  }
  const Vector3 scale = parent_->LossyScale();
  const Vector3 local = parent_->Rotation().Inverse().Rotate(position - parent_->Position());
  localPosition_ = {local.x * SafeInverse(scale.x), local.y * SafeInverse(scale.y),
                    local.z * SafeInverse(scale.z)};
}

Quaternion GameObject::Rotation() const {
  return parent_ == nullptr ? localRotation_ : parent_->Rotation() * localRotation_;
}

void GameObject::SetRotation(Quaternion rotation) {
  NoteTurn();
  localRotation_ = parent_ == nullptr ? rotation : parent_->Rotation().Inverse() * rotation;
}

Vector3 GameObject::LossyScale() const {
  return parent_ == nullptr ? localScale_ : Multiply(parent_->LossyScale(), localScale_);
}

// Composes from the root down, visiting each ancestor once, whereas Position() walks the remaining
// chain again at every level for rotation and scale.
GameObject::Pose GameObject::WorldPose() const {
  if (parent_ == nullptr) return {localPosition_, localRotation_, localScale_};
  const Pose up = parent_->WorldPose();
  // The same steps as TransformPoint, Rotation and LossyScale take.
  return {up.position + up.rotation.Rotate(Multiply(up.scale, localPosition_)),
          up.rotation * localRotation_, Multiply(up.scale, localScale_)};
}

void GameObject::RotateLocal(Vector3 axis, float degrees) {
  RotateLocal(Quaternion::AngleAxis(degrees, axis));
}

Vector3 GameObject::TransformPoint(Vector3 local) const {
  return Position() + Rotation().Rotate(Multiply(LossyScale(), local));
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  // Both are set before Register, so the scene receives a component that knows its owner; on a
  // copied component this also replaces the pointer copied from the original.
  component->object_ = this;
  component->type_ = &type;
  Component& attached = *component;
  components_.push_back(std::move(component));
  scene_.Register(attached);
  return attached;
}

const std::string& Contact::Tag() const { return object->Tag(); }

const std::string& Contact::Name() const { return object->Name(); }

}  // namespace rollway
