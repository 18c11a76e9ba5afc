#include "host/Engine.h"

namespace rollway {

Engine::Engine(std::unique_ptr<Preferences> preferences, std::uint32_t seed)
    : random_(seed), preferences_(std::move(preferences)) {
  services_.clock = &clock_;
  services_.scheduler = &scheduler_;
  services_.random = &random_;
  services_.preferences = preferences_.get();
  scene_ = std::make_unique<Scene>(services_);
}

Engine::~Engine() {
  // Components unsubscribe and save in their destruction hooks, while the facilities live.
  scene_.reset();
  preferences_->Checkpoint();
}

void Engine::RunFrame(float realDelta) {
  clock_.BeginFrame(realDelta);
  for (auto& stage : inputStages_) stage();
  StepPhysics();
  scene_->RunFirstFrameHooks();
  scene_->RunFrameHooks();
  scheduler_.Run();
  scene_->RunAfterFrameHooks();
  scene_->EndFrame();
  for (auto& stage : endStages_) stage();

  // Pausing and game over both stop time: a quiet moment to make the store fully durable.
  const bool paused = clock_.TimeScale() == 0.0f;
  if (paused && !wasPaused_) preferences_->Checkpoint();
  wasPaused_ = paused;

  for (auto& stage : renderStages_) stage();
}

void Engine::StepPhysics() {
  const float step = clock_.FixedDeltaTime();
  physicsAccumulator_ += clock_.DeltaTime();
  int steps = 0;
  while (physicsAccumulator_ >= step && steps < kMaxPhysicsStepsPerFrame) {
    scene_->RunPhysicsStepHooks();
    if (physicsStep_) physicsStep_(step);
    physicsAccumulator_ -= step;
    ++steps;
  }
  // A frame too long to catch up drops the rest instead of spiralling.
  if (steps == kMaxPhysicsStepsPerFrame && physicsAccumulator_ >= step) physicsAccumulator_ = 0.0f;
}

}  // namespace rollway
