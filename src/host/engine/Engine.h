#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/network/SystemNetwork.h"
#include "host/services/LocalServices.h"
#include "platform/AudioSystem.h"
#include "platform/Clock.h"
#include "platform/Notices.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/Services.h"

namespace rollway {

class BulletWorld;
class TouchInput;
class UiInput;

// The host core: the facilities, the scene, and the frame loop that drives them.
class Engine {
 public:
  static constexpr int kMaxPhysicsStepsPerFrame = 8;
  // Posted once, the first time the store cannot write; it keeps the values and tries again.
  static constexpr const char* kCannotSaveNotice = "Progress cannot be saved";

  // The program hands in the outside-service layers it plays with.
  Engine(std::unique_ptr<Preferences> preferences, std::unique_ptr<LocalServices> services,
         std::uint32_t seed);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Clock& GetClock() { return clock_; }
  Scheduler& GetScheduler() { return scheduler_; }
  Random& GetRandom() { return random_; }
  Preferences& GetPreferences() { return *preferences_; }
  Services& GetServices() { return services_; }
  Scene& GetScene() { return *scene_; }
  AudioSystem& GetAudio() { return *audio_; }
  // Replaces the silent, recording audio; before LoadScene, while no source holds a voice.
  void SetAudio(std::unique_ptr<AudioSystem> audio);
  Screen& GetScreen() { return screen_; }
  SystemNetwork& GetNetwork() { return network_; }
  Notices& GetNotices() { return notices_; }
  LocalServices& GetLocalServices() { return *localServices_; }
  // The UI toolkit's input, once a touch source is attached.
  UiInput* GetUiInput() { return uiInput_.get(); }

  // The touch source, updated by its own input stage; the UI reads it after the input stages.
  void AttachTouch(TouchInput& touch);
  BulletWorld& GetPhysics() { return *physics_; }

  // Backends hook themselves into the loop's stages.
  void OnInput(std::function<void()> stage) { inputStages_.push_back(std::move(stage)); }
  void OnEndOfFrame(std::function<void()> stage) { endStages_.push_back(std::move(stage)); }
  // Render stages run only for frames that are shown (see RunFrame).
  void OnRender(std::function<void()> stage) { renderStages_.push_back(std::move(stage)); }

  void LoadScene(Scene::Builder builder);
  // One frame of the given real duration.
  void RunFrame(float realDelta);
  // Whether the last frame went through the render stages: a scene's first frame does not.
  bool FrameShown() const { return frameShown_; }

 private:
  void StepPhysics();

  Clock clock_;
  Scheduler scheduler_{clock_};
  Random random_;
  std::unique_ptr<Preferences> preferences_;
  Services services_;
  std::unique_ptr<LocalServices> localServices_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<Scene> scene_;
  Screen screen_;
  SystemNetwork network_;
  Notices notices_;
  std::unique_ptr<UiInput> uiInput_;
  std::unique_ptr<BulletWorld> physics_;
  float physicsAccumulator_ = 0.0f;
  bool wasPaused_ = false;
  bool frameShown_ = false;
  std::uint64_t lastFrameLoad_ = 0;
  bool toldCannotSave_ = false;
  std::vector<std::function<void()>> inputStages_;
  std::vector<std::function<void()>> endStages_;
  std::vector<std::function<void()>> renderStages_;
};

}  // namespace rollway
