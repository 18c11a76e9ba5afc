#include "platform/Scene.h"

#include <algorithm>
#include <utility>

#include "platform/Clock.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"

namespace rollway {
namespace {

void MarkDestroyed(GameObject& object, std::vector<GameObject*>& subtree) {
  subtree.push_back(&object);
  for (GameObject* child : object.Children()) MarkDestroyed(*child, subtree);
}

std::size_t ComponentCount(const GameObject& object) {
  std::size_t count = object.Components().size();
  for (const GameObject* child : object.Children()) count += ComponentCount(*child);
  return count;
}

}  // namespace

Scene::Scene(Services& services) : services_(services) {}

Scene::~Scene() {
  reloadRequested_ = false;
  for (auto& object : objects_) {
    if (object->Parent() == nullptr) Destroy(*object);
  }
  DestroyPending();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  object.serial_ = ++lastSerial_;
  if (parent != nullptr) object.SetParent(parent);
  return object;
}

GameObject& Scene::CreateTemplate(std::string name) {
  GameObject& root = CreateObject(std::move(name));
  root.template_ = true;
  return root;
}

GameObject& Scene::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               GameObject* parent) {
  std::vector<Component*> outer = std::move(awaitingCreate_);
  awaitingCreate_.clear();
  awaitingCreate_.reserve(ComponentCount(original));
  ++deferCreation_;
  GameObject& copy = CopyTree(original, parent);
  --deferCreation_;
  std::vector<Component*> copied = std::move(awaitingCreate_);
  awaitingCreate_ = std::move(outer);
  copy.SetPosition(position);
  copy.SetRotation(rotation);
  RunCreationHooks(std::move(copied));
  return copy;
}

GameObject& Scene::CopyTree(const GameObject& original, GameObject* parent) {
  GameObject& copy = CreateObject(original.Name());
  copy.tag_ = original.tag_;
  copy.active_ = original.active_;
  copy.localPosition_ = original.localPosition_;
  copy.localRotation_ = original.localRotation_;
  copy.localScale_ = original.localScale_;
  if (parent != nullptr) {
    copy.parent_ = parent;
    parent->children_.push_back(&copy);
  }
  copy.components_.reserve(original.components_.size());
  copy.children_.reserve(original.children_.size());
  for (const auto& component : original.components_) {
    std::unique_ptr<Component> clone = component->type_->clone(*component);
    clone->created_ = false;
    clone->hadFirstFrame_ = false;
    copy.Attach(std::move(clone), *component->type_);
  }
  for (const GameObject* child : original.children_) CopyTree(*child, &copy);
  return copy;
}

void Scene::Watch(SceneWatcher* watcher) {
  watcher_ = watcher;
  if (watcher_ == nullptr) return;
  for (Component* component : components_) watcher_->Joined(*component);
}

void Scene::Register(Component& component) {
  component.order_ = ++lastOrder_;
  if (component.Object().serial_ != lastSerial_) ++lateJoins_;
  components_.push_back(&component);
  if (watcher_ != nullptr) watcher_->Joined(component);
  const std::uint8_t hooks = component.type_->hooks;
  if ((hooks & kPhysicsStepHook) != 0) stepHooked_.components.push_back(&component);
  if ((hooks & kFrameHook) != 0) frameHooked_.components.push_back(&component);
  if ((hooks & kAfterFrameHook) != 0) afterFrameHooked_.components.push_back(&component);
  ++componentChanges_;
  if (component.Object().IsTemplate()) return;
  if (deferCreation_ > 0) {
    awaitingCreate_.push_back(&component);
    return;
  }
  Create(component);
}

void Scene::Create(Component& component) {
  component.created_ = true;
  // In the order of components_, which deferred creations do not always follow.
  const auto at = std::upper_bound(
      awaitingFirstFrame_.begin(), awaitingFirstFrame_.end(), component.order_,
      [](std::uint64_t order, const AwaitingFirstFrame& a) { return order < a.order; });
  awaitingFirstFrame_.insert(at, {component.order_, ~std::uint64_t{0}, &component});
  firstUnseenOrder_ = std::min(firstUnseenOrder_, component.order_);
  ++creations_;
  component.OnCreate();
}

void Scene::RunCreationHooks(std::vector<Component*> components) {
  // A hook may create further components; those run theirs inside the creating call.
  for (Component* component : components) {
    if (!component->created_ && !component->Object().IsDestroyed()) Create(*component);
  }
}

void Scene::Destroy(GameObject& object, float delay) {
  if (object.destroyed_) return;
  if (delay > 0.0f) {
    delayedDestroy_.push_back({&object, Services::Require(services_.clock).GameTime() + delay});
    return;
  }
  std::vector<GameObject*> subtree;
  MarkDestroyed(object, subtree);
  for (GameObject* o : subtree) o->destroyed_ = true;
  ++destructions_;
  pendingDestroy_.push_back(&object);
}

void Scene::MarkSurvivesLoad(GameObject& object) { object.survivesLoad_ = true; }

void Scene::DestroyNow(GameObject& object) {
  Destroy(object);
  DestroyPending();
}

void Scene::Load(Builder builder) {
  builder_ = std::move(builder);
  ++loadCount_;
  ++deferCreation_;
  builder_(*this);
  --deferCreation_;
  Services::Require(services_.clock).ResetLevelTime();
  std::vector<Component*> built = std::move(awaitingCreate_);
  awaitingCreate_.clear();
  RunCreationHooks(std::move(built));
  DestroyPending();
}

void Scene::BuildInert(const Builder& builder) {
  ++deferCreation_;
  builder(*this);
  --deferCreation_;
  // Never created, so never destroyed either: their destruction hooks are skipped too.
  awaitingCreate_.clear();
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& object : objects_) {
    if (!object->destroyed_ && object->Name() == name) return object.get();
  }
  return nullptr;
}

template <class Hook>
void Scene::ForEachLive(HookList& list, Hook hook) {
  // Components added during the walk start at the next one; removals wait for EndFrame.
  const std::vector<Component*>& hooked = list.components;
  const std::size_t count = hooked.size();
  const auto due = [](const Component& c) { return c.hadFirstFrame_ && c.IsLive(); };
  // Most frames change nothing in play: who is due is known from the last walk.
  if (list.checkedAt != WalkStamp()) {
    list.due.clear();
    for (std::size_t i = 0; i < count; ++i) {
      if (due(*hooked[i])) list.due.push_back(i);
    }
    list.checkedAt = WalkStamp();
  }
  std::size_t next = 0;  // the first of those not walked yet
  for (std::size_t k = 0; k < list.due.size() && list.checkedAt == WalkStamp(); ++k) {
    next = list.due[k] + 1;
    hook(*hooked[list.due[k]]);
  }
  // A hook changed what is in play: the rest of the walk looks for itself.
  if (list.checkedAt == WalkStamp()) return;
  for (std::size_t i = next; i < count; ++i) {
    if (due(*hooked[i])) hook(*hooked[i]);
  }
}

void Scene::RunPhysicsStepHooks() {
  ForEachLive(stepHooked_, [](Component& c) { c.OnPhysicsStep(); });
}

void Scene::RunFirstFrameHooks() {
  // Nothing can have come into play without a creation, an activation, an enabling or a move
  // in the hierarchy. Those made during this pass send the next frame through it again.
  const std::uint64_t changes = livenessChanges_ + creations_;
  if (changes == changesSeenByFirstFrames_) return;
  changesSeenByFirstFrames_ = changes;
  // With nothing in or out of play since a pass that saw everything, those it left are still
  // out of play: a spawn's components are all there is to look at.
  const std::uint64_t liveness = livenessChanges_;
  const std::size_t start =
      liveness == outOfPlaySeenAt_
          ? static_cast<std::size_t>(std::ranges::lower_bound(awaitingFirstFrame_,
                                                              firstUnseenOrder_, {},
                                                              &AwaitingFirstFrame::order) -
                                     awaitingFirstFrame_.begin())
          : 0;
  firstUnseenOrder_ = ~std::uint64_t{0};
  // In creation order. Components created by a first-frame hook get theirs in the same pass,
  // before their first frame hook, unless they come before the point the pass has reached.
  std::uint64_t reached = 0;
  for (std::size_t i = start; i < awaitingFirstFrame_.size(); ++i) {
    AwaitingFirstFrame& awaiting = awaitingFirstFrame_[i];
    if (awaiting.order <= reached) continue;
    reached = awaiting.order;
    // Out of play when last looked at, and nothing has changed what is in play since.
    if (awaiting.outOfPlayAt == livenessChanges_) continue;
    Component* component = awaiting.component;
    if (!component->IsLive()) {
      awaiting.outOfPlayAt = livenessChanges_;
      continue;
    }
    awaiting.component = nullptr;  // done; the hook may add to the list and move `awaiting`
    component->hadFirstFrame_ = true;
    ++firstFramesHad_;
    if ((component->type_->hooks & kFirstFrameHook) != 0) component->OnFirstFrame();
  }
  const auto done = std::remove_if(awaitingFirstFrame_.begin() + static_cast<std::ptrdiff_t>(start),
                                   awaitingFirstFrame_.end(),
                                   [](const AwaitingFirstFrame& a) { return !a.component; });
  awaitingFirstFrame_.erase(done, awaitingFirstFrame_.end());
  // A hook that changed what is in play leaves the next pass to look at everything again.
  outOfPlaySeenAt_ = livenessChanges_ == liveness ? liveness : ~std::uint64_t{0};
}

void Scene::RunFrameHooks() {
  ForEachLive(frameHooked_, [](Component& c) { c.OnFrame(); });
}

void Scene::RunAfterFrameHooks() {
  ForEachLive(afterFrameHooked_, [](Component& c) { c.OnAfterFrame(); });
}

void Scene::EndFrame() {
  const double now = Services::Require(services_.clock).GameTime();
  std::vector<GameObject*> due;
  std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) {
    if (d.due > now) return false;
    due.push_back(d.object);
    return true;
  });
  for (GameObject* object : due) Destroy(*object);
  DestroyPending();
  ApplyOriginShift();

  if (!reloadRequested_) return;
  reloadRequested_ = false;
  for (auto& object : objects_) {
    if (object->Parent() == nullptr && !object->survivesLoad_) Destroy(*object);
  }
  DestroyPending();
  Load(builder_);
}

namespace {

// An object with no component of its own is only a frame for its children: it stays and they
// move, so that what it holds keeps small local positions however far the world has moved.
void ShiftObject(GameObject& object, Vector3 delta) {
  if (!object.Components().empty() || object.Children().empty()) {
    object.SetPosition(object.Position() + delta);
    return;
  }
  for (GameObject* child : object.Children()) ShiftObject(*child, delta);
}

}  // namespace

void Scene::ApplyOriginShift() {
  const Vector3 delta = std::exchange(pendingShift_, Vector3::Zero());
  // A reload builds the world afresh at the origin.
  if (delta == Vector3::Zero() || reloadRequested_) return;
  for (const auto& object : objects_) {
    // Templates keep their stored positions: a copy is placed relative to its spawner.
    if (object->Parent() == nullptr && !object->IsTemplate()) ShiftObject(*object, delta);
  }
  for (Component* component : components_) {
    if (!component->Object().IsTemplate()) component->OnOriginShift(delta);
  }
  if (services_.physics != nullptr) services_.physics->ShiftOrigin(delta);
}

void Scene::DestroyPending() {
  if (pendingDestroy_.empty()) return;
  // Hooks may destroy further objects; everything doomed stays allocated until all hooks ran.
  std::vector<GameObject*> doomed;
  std::vector<Component*> freed;  // their components, in creation order
  int batches = 0;
  while (!pendingDestroy_.empty()) {
    std::vector<GameObject*> roots = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    std::vector<GameObject*> batch;
    for (GameObject* root : roots) MarkDestroyed(*root, batch);
    std::sort(batch.begin(), batch.end());
    batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
    std::erase_if(batch, [&](GameObject* o) { return std::ranges::count(doomed, o) > 0; });
    std::vector<Component*> components = RunDestructionHooks(batch);
    if (batches++ == 0) freed = std::move(components);
    doomed.insert(doomed.end(), batch.begin(), batch.end());
  }
  // A later batch's hooks may have given an earlier batch's objects components.
  if (batches > 1) freed = ComponentsInOrder(doomed);
  for (GameObject* object : doomed) {
    if (object->parent_ != nullptr && !object->parent_->destroyed_) {
      std::erase(object->parent_->children_, object);
    }
  }
  // The lists below are in creation order, and what goes was mostly made late: each is
  // compacted from the first component or object that goes, not walked whole.
  if (watcher_ != nullptr) {
    for (Component* component : freed) watcher_->Leaving(*component);
  }
  const auto onFreedObject = [](const Component* c) { return c->Object().destroyed_; };
  if (!freed.empty()) {
    const std::uint64_t first = freed.front()->order_;
    for (auto* list : {&components_, &stepHooked_.components, &frameHooked_.components,
                       &afterFrameHooked_.components}) {
      const auto from = std::ranges::lower_bound(*list, first, {}, &Component::order_);
      list->erase(std::remove_if(from, list->end(), onFreedObject), list->end());
    }
    const auto from =
        std::ranges::lower_bound(awaitingFirstFrame_, first, {}, &AwaitingFirstFrame::order);
    awaitingFirstFrame_.erase(std::remove_if(from, awaitingFirstFrame_.end(),
                                             [&](const AwaitingFirstFrame& a) {
                                               return a.component && onFreedObject(a.component);
                                             }),
                              awaitingFirstFrame_.end());
  }
  ++componentChanges_;
  std::erase_if(awaitingCreate_, onFreedObject);
  std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return d.object->destroyed_; });
  const std::uint64_t firstObject =
      (*std::min_element(
           doomed.begin(), doomed.end(),
           [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; }))
          ->serial_;
  const auto from =
      std::ranges::lower_bound(objects_, firstObject, {}, [](const auto& o) { return o->serial_; });
  objects_.erase(std::remove_if(from, objects_.end(), [](const auto& o) { return o->destroyed_; }),
                 objects_.end());
  ++freeCount_;
}

std::vector<Component*> Scene::ComponentsInOrder(const std::vector<GameObject*>& objects) {
  std::vector<Component*> components;
  for (const GameObject* object : objects) {
    for (const auto& component : object->components_) components.push_back(component.get());
  }
  std::ranges::sort(components, {}, &Component::order_);
  return components;
}

std::vector<Component*> Scene::RunDestructionHooks(const std::vector<GameObject*>& objects) {
  // Creation order, as the hooks of a scene load ran; then any that a hook added to them.
  Scheduler* scheduler = services_.scheduler;
  for (std::uint64_t seen = 0;;) {
    std::vector<Component*> all = ComponentsInOrder(objects);
    const std::uint64_t before = lastOrder_;
    bool ran = false;
    for (Component* component : all) {
      if (component->order_ <= seen) continue;
      ran = true;
      if (component->created_) component->OnDestroy();
      if (scheduler != nullptr) scheduler->Forget(*component);
    }
    // No component made since: none can have joined these objects.
    if (!ran || lastOrder_ == before) return all;
    seen = before;
  }
}

}  // namespace rollway
