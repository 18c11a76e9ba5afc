#include "app/runner/HeadlessRunner.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/runner/Autoplay.h"
#include "app/runner/HeadlessOptions.h"
#include "app/runner/RunSummary.h"
#include "app/runner/Script.h"
#include "app/runner/UsageError.h"
#include "core/ImmortalVariables.h"
#include "host/CaptureRenderer.h"
#include "host/DataFolder.h"
#include "host/Engine.h"
#include "host/FrameLog.h"
#include "host/LogSinks.h"
#include "host/ParticleSimulator.h"
#include "host/PngScreenCapture.h"
#include "host/ScriptedTouchInput.h"
#include "host/SoundDevice.h"
#include "host/SqlitePreferences.h"
#include "host/UiInput.h"
#include "scene/SceneZero.h"

namespace rollway {
namespace {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

std::vector<ScriptLine> ReadScript(const HeadlessOptions& options) {
  if (!options.script) return {};
  std::ifstream in(*options.script);
  if (!in) throw UsageError("option --script: cannot read '" + options.script->string() + "'");
  std::stringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), options.script->string());
}

// Plays the script against the engine, one frame at a time.
class ScriptPlayer {
 public:
  ScriptPlayer(Engine& engine, std::vector<ScriptLine> lines, const HeadlessOptions& options,
               FrameLog* frameLog)
      : engine_(engine), lines_(std::move(lines)), options_(options), frameLog_(frameLog) {
    engine_.AttachTouch(touch_);
    engine_.OnInput([this] { touch_.BeginFrame(); });
    if (options_.offline) engine_.GetNetwork().Pin(NetworkReachability::NotReachable);
    if (options_.autoplay) autoplay_.emplace(engine_, touch_);
  }

  std::int64_t Play() {
    while (true) {
      while (waitFrames_ == 0 && next_ < lines_.size() && !quit_) Execute(lines_[next_++]);
      if (quit_ || ReachedFrameLimit()) break;
      const bool scriptDone = waitFrames_ == 0 && next_ >= lines_.size();
      if (scriptDone && !options_.frames && frames_ > 0) break;
      if (autoplay_) autoplay_->BeforeFrame();
      if (frameLog_) frameLog_->BeginFrame();
      engine_.RunFrame(options_.dt);
      if (frameLog_) frameLog_->EndFrame();
      ++frames_;
      if (waitFrames_ > 0) --waitFrames_;
    }
    return frames_;
  }

 private:
  std::string ScriptName() const { return options_.script ? options_.script->string() : ""; }

  bool PressWidget(const std::string& name) {
    for (const auto& object : engine_.GetScene().Objects()) {
      if (object->Name() == name && engine_.GetUiInput()->Press(*object)) return true;
    }
    return false;
  }

  bool ReachedFrameLimit() const { return options_.frames && frames_ >= *options_.frames; }

  void Execute(const ScriptLine& line) {
    using namespace script;
    std::visit(
        Overloaded{
            [&](const Wait& wait) { waitFrames_ = wait.frames; },
            [&](const Quit&) { quit_ = true; },
            [&](const TouchBegan& c) {
              touch_.Began({c.x, c.y});
            },
            [&](const TouchMoved& c) {
              touch_.Moved({c.dx, c.dy});
            },
            [&](const TouchStationary&) { touch_.Stationary(); },
            [&](const TouchEnded&) { touch_.Ended(); },
            [&](const TouchCanceled&) { touch_.Canceled(); },
            [&](const Swipe& c) {
              constexpr int kMoveFrames = 4;
              touch_.Began(ScriptedTouchInput::kScreenCentre);
              for (int i = 0; i < kMoveFrames; ++i) {
                touch_.Moved({c.dx / kMoveFrames, c.dy / kMoveFrames});
              }
              touch_.Ended();
            },
            [&](const Press& c) {
              if (!PressWidget(c.name)) {
                throw UsageError(ScriptName() + ":" + std::to_string(line.number) +
                                 ": no active, interactable button or toggle named '" + c.name +
                                 "'");
              }
              waitFrames_ = 1;
            },
            [&](const Offline&) { engine_.GetNetwork().Pin(NetworkReachability::NotReachable); },
            [&](const Online&) {
              engine_.GetNetwork().Pin(NetworkReachability::ReachableViaLocalAreaNetwork);
            },
            [&](const Capture& c) {
              // An absolute path stays as given instead of going into the data folder.
              Services::Require(engine_.GetServices().capture)
                  .CaptureScreenshot(std::filesystem::absolute(c.file).string());
              waitFrames_ = 1;
            },
            [&](const Tap& c) {
              touch_.Began(ScriptedTouchInput::kScreenCentre);
              for (std::int64_t i = 0; i < c.holdFrames; ++i) touch_.Stationary();
              touch_.Ended();
            },
        },
        line.command);
    // Each queued touch phase takes one frame.
    if (touch_.Queued() > 0) waitFrames_ = static_cast<std::int64_t>(touch_.Queued());
  }

  Engine& engine_;
  ScriptedTouchInput touch_;
  std::optional<Autoplay> autoplay_;
  std::vector<ScriptLine> lines_;
  const HeadlessOptions& options_;
  FrameLog* frameLog_;
  std::size_t next_ = 0;
  std::int64_t waitFrames_ = 0;
  std::int64_t frames_ = 0;
  bool quit_ = false;
};

// A sound device plays in real time: the frames keep pace with it instead of racing ahead.
void KeepRealTime(Engine& engine, float dt) {
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(dt));
  engine.OnRender([frame, next = Clock::now()]() mutable {
    next += frame;
    std::this_thread::sleep_until(next);
  });
}

int Run(const HeadlessOptions& options, std::vector<ScriptLine> script, std::ostream& errors) {
  auto stderrSink = std::make_shared<StderrLogSink>(/*errorsOnly=*/true);
  ScopedLogSink stderrScope(stderrSink);
  std::unique_ptr<ScopedLogSink> fileScope;
  if (options.log) {
    auto fileSink = std::make_shared<FileLogSink>(*options.log);
    if (!fileSink->IsOpen()) {
      errors << "rollway: option --log: cannot write '" << options.log->string() << "'\n";
      return 2;
    }
    fileScope = std::make_unique<ScopedLogSink>(fileSink);
  }
  std::optional<FrameLog> frameLog;
  if (options.frameLog) {
    frameLog.emplace(*options.frameLog);
    if (!frameLog->IsOpen()) {
      errors << "rollway: option --frame-log: cannot write '" << options.frameLog->string()
             << "'\n";
      return 2;
    }
  }

  const std::filesystem::path dataDir = options.dataDir.value_or(DefaultDataFolder());
  if (const std::string problem = PrepareDataFolder(dataDir); !problem.empty()) {
    errors << "rollway: " << problem << '\n';
    return 1;
  }

  RunSummary summary;
  try {
    Engine engine(std::make_unique<SqlitePreferences>(dataDir / kPreferencesFileName),
                  options.seed);
    // Frames are rendered only for captures: the script's and the game's own.
    PngScreenCapture capture(dataDir);
    CaptureRenderer captureRenderer(engine, capture);
    ParticleSimulator particles;
    engine.GetServices().capture = &capture;
    engine.OnEndOfFrame([&] { particles.Step(engine.GetScene(), engine.GetClock().DeltaTime()); });
    engine.OnRender([&] { captureRenderer.RenderIfCapturing(); });
    if (options.sound && UseSoundDevice(engine, errors)) KeepRealTime(engine, options.dt);
    ScriptPlayer player(engine, std::move(script), options, frameLog ? &*frameLog : nullptr);
    if (options.running) ImmortalVariables::isLevelRestarted = true;
    engine.LoadScene(BuildSceneZero);
    const std::int64_t frames = player.Play();
    summary = CollectSummary(engine, frames);
  } catch (const UsageError& error) {
    errors << "rollway: " << error.what() << '\n';
    return 2;
  } catch (const PreferencesError& error) {
    // The store could not be opened or kept: say so rather than play on without saving.
    errors << "rollway: " << error.what() << '\n';
    return 1;
  }

  if (options.summary) {
    std::ofstream out(*options.summary);
    out << ToJson(summary);
    if (!out) {
      errors << "rollway: cannot write the summary to '" << options.summary->string() << "'\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int RunHeadless(std::span<const std::string> args, std::ostream& errors) {
  HeadlessOptions options;
  std::vector<ScriptLine> script;
  try {
    options = ParseHeadlessOptions(args);
    script = ReadScript(options);
  } catch (const UsageError& error) {
    errors << "rollway: " << error.what() << '\n';
    return 2;
  }
  return Run(options, std::move(script), errors);
}

}  // namespace rollway
