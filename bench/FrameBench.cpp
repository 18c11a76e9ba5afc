// Time per frame of a run in play at 720x1280, split into the game (components, physics, the
// frame loop) and the rendering of the finished frame offscreen. The bot plays; a game over is
// continued at once so the run never stops.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/runner/Autoplay.h"
#include "core/ImmortalVariables.h"
#include "host/DataFolder.h"
#include "host/Engine.h"
#include "host/GlesRenderer.h"
#include "host/ParticleSimulator.h"
#include "host/ScriptedTouchInput.h"
#include "host/SdlGlWindow.h"
#include "host/SqlitePreferences.h"
#include "host/UiInput.h"
#include "platform/Clock.h"
#include "scene/SceneZero.h"

namespace {

namespace fs = std::filesystem;
using namespace rollway;

constexpr float kFrame = 1.0f / 60.0f;

class RunningGame {
 public:
  RunningGame() : folder_(MakeFolder()) {
    engine_ = std::make_unique<Engine>(
        std::make_unique<SqlitePreferences>(folder_ / kPreferencesFileName), 7);
    engine_->AttachTouch(touch_);
    engine_->OnInput([this] { touch_.BeginFrame(); });
    engine_->OnEndOfFrame(
        [this] { particles_.Step(engine_->GetScene(), engine_->GetClock().DeltaTime()); });
    ImmortalVariables::isLevelRestarted = true;
    engine_->LoadScene(BuildSceneZero);
    bot_ = std::make_unique<Autoplay>(*engine_, touch_);
  }
  ~RunningGame() {
    engine_.reset();
    fs::remove_all(folder_);
  }

  void Frame() {
    if (engine_->GetClock().TimeScale() == 0.0f) {
      if (GameObject* play = engine_->GetScene().Find("Play")) engine_->GetUiInput()->Press(*play);
    }
    bot_->BeforeFrame();
    engine_->RunFrame(kFrame);
  }

  Engine& GetEngine() { return *engine_; }

 private:
  static fs::path MakeFolder() {
    std::string folder = (fs::temp_directory_path() / "rollway-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return folder;
  }

  fs::path folder_;
  ScriptedTouchInput touch_;
  ParticleSimulator particles_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Autoplay> bot_;
};

void BM_GameLogicAndPhysics(benchmark::State& state) {
  RunningGame game;
  for (int i = 0; i < 120; ++i) game.Frame();
  for (auto _ : state) game.Frame();
}
BENCHMARK(BM_GameLogicAndPhysics)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Render720x1280(benchmark::State& state) {
  WindowOptions options;
  options.offscreen = true;
  SdlGlWindow window(options);
  RunningGame game;
  {
    GlesRenderer renderer(window.IsGles());
    for (int i = 0; i < 120; ++i) game.Frame();
    for (auto _ : state) {
      state.PauseTiming();
      game.Frame();
      state.ResumeTiming();
      renderer.Render(game.GetEngine().GetScene(), game.GetEngine().GetScreen());
      glFinish();  // the rasteriser's work is part of the frame's cost
    }
  }
}
// llvmpipe rasterises on its own threads: wall time is the frame's cost, CPU time the caller's.
BENCHMARK(BM_Render720x1280)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace
