#include "host/engine/Engine.h"

#include "host/audio/RecordingAudio.h"
#include "host/input/UiInput.h"
#include "host/physics/BulletWorld.h"

namespace rollway {

Engine::Engine(std::unique_ptr<Preferences> preferences, std::unique_ptr<LocalServices> services,
               std::uint32_t seed)
    : random_(seed), preferences_(std::move(preferences)), localServices_(std::move(services)) {
  services_.clock = &clock_;
  services_.scheduler = &scheduler_;
  services_.random = &random_;
  services_.preferences = preferences_.get();
  SetAudio(std::make_unique<RecordingAudio>(clock_));
  services_.screen = &screen_;
  services_.network = &network_;
  services_.notices = &notices_;
  localServices_->Attach(services_);
  scene_ = std::make_unique<Scene>(services_);
  physics_ = std::make_unique<BulletWorld>(*scene_);
  services_.physics = physics_.get();
}

Engine::~Engine() {
  // Components unsubscribe and save in their destruction hooks, while the facilities live.
  scene_.reset();
  preferences_->Checkpoint();
}

void Engine::SetAudio(std::unique_ptr<AudioSystem> audio) {
  audio_ = std::move(audio);
  services_.audio = audio_.get();
}

void Engine::LoadScene(Scene::Builder builder) {
  // The scene keeps the builder for reloads, which free the old objects just before it runs.
  scene_->Load([this, build = std::move(builder)](Scene& scene) {
    physics_->ForgetFreedObjects();
    build(scene);
  });
  physics_->ForgetFreedObjects();
}

void Engine::AttachTouch(TouchInput& touch) {
  services_.touch = &touch;
  uiInput_ = std::make_unique<UiInput>(*scene_, touch, screen_);
  services_.uiSelection = uiInput_.get();
}

void Engine::RunFrame(float realDelta) {
  const std::uint64_t load = scene_->LoadCount();
  const bool scenesFirstFrame = load != lastFrameLoad_;
  lastFrameLoad_ = load;
  clock_.BeginFrame(realDelta);
  network_.Poll();
  localServices_->DeliverCompletions(services_.network->Reachability() !=
                                     NetworkReachability::NotReachable);
  for (auto& stage : inputStages_) stage();
  if (uiInput_) uiInput_->Update();
  StepPhysics();
  scene_->RunFirstFrameHooks();
  scene_->RunFrameHooks();
  scheduler_.Run();
  scene_->RunAfterFrameHooks();
  scene_->EndFrame();
  physics_->ForgetFreedObjects();
  for (auto& stage : endStages_) stage();

  // Pausing and game over both stop time: a quiet moment to make the store fully durable.
  const bool paused = clock_.TimeScale() == 0.0f;
  if (paused && !wasPaused_) preferences_->Checkpoint();
  wasPaused_ = paused;
  if (!toldCannotSave_ && !preferences_->CanSave()) {
    notices_.Post(kCannotSaveNotice);
    toldCannotSave_ = true;
  }

  // A scene's first frame is not shown: its colour animations take their first colours during
  // it, after its frame hooks. Nor is a scene loaded at the end of this frame, before any of its
  // frames. The screen keeps the last frame shown.
  frameShown_ = !scenesFirstFrame && scene_->LoadCount() == load;
  if (!frameShown_) return;
  for (auto& stage : renderStages_) stage();
}

void Engine::StepPhysics() {
  const float step = clock_.FixedDeltaTime();
  physicsAccumulator_ += clock_.DeltaTime();
  int steps = 0;
  while (physicsAccumulator_ >= step && steps < kMaxPhysicsStepsPerFrame) {
    scene_->RunPhysicsStepHooks();
    physics_->Step(step);
    physicsAccumulator_ -= step;
    ++steps;
  }
  // A frame too long to catch up drops the rest instead of spiralling.
  if (steps == kMaxPhysicsStepsPerFrame && physicsAccumulator_ >= step) physicsAccumulator_ = 0.0f;
}

}  // namespace rollway
