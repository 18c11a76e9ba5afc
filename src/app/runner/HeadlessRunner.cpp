#include "app/runner/HeadlessRunner.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "app/LogOutputs.h"
#include "app/OutputChecks.h"
#include "app/StopSignals.h"
#include "app/runner/HeadlessOptions.h"
#include "app/runner/InputChecks.h"
#include "app/runner/RunSummary.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/UsageError.h"
#include "core/ImmortalVariables.h"
#include "host/audio/SoundDevice.h"
#include "host/engine/Engine.h"
#include "host/render/CaptureRenderer.h"
#include "host/render/ParticleSimulator.h"
#include "host/render/PngScreenCapture.h"
#include "host/services/LocalServices.h"
#include "host/storage/DataFolder.h"
#include "host/storage/SqlitePreferences.h"
#include "host/storage/WholeFile.h"
#include "platform/TextForm.h"
#include "scene/SceneZero.h"

namespace rollway {
namespace {

// Everything that can be refused is refused here, before the data folder is touched.
void CheckInput(const HeadlessOptions& options, std::vector<ScriptLine>& script) {
  if (options.script) {
    script = ReadScriptFile(*options.script, options.frames.value_or(kMaxRunFrames));
    CheckPressNames(script, options.script->string(), BuildSceneZero);
  }
  const std::filesystem::path dataDir = options.dataDir.value_or(DefaultDataFolder());
  if (options.summary) CheckOutput(*options.summary, "option --summary", dataDir);
  if (options.log) CheckOutput(*options.log, "option --log", dataDir);
  if (options.frameLog) CheckOutput(*options.frameLog, "option --frame-log", dataDir);
  for (const ScriptLine& line : script) {
    if (const auto* capture = std::get_if<script::Capture>(&line.command)) {
      CheckOutput(std::filesystem::absolute(capture->file),
                  Printable(options.script->string()) + ":" + std::to_string(line.number), dataDir);
    }
  }
}

// A sound device plays in real time: the frames keep pace with it instead of racing ahead.
void KeepRealTime(Engine& engine, float dt) {
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(dt));
  engine.OnRender([frame, next = Clock::now()]() mutable {
    next += frame;
    std::this_thread::sleep_until(next);
  });
}

int Run(const HeadlessOptions& options, std::vector<ScriptLine> script, std::ostream& errors,
        const FrameWatcher& watcher) {
  // Stopped from outside, the run still ends as a quit does: saved, summed up and logged.
  const StopSignals signals({SIGINT, SIGTERM});
  // Held before any output is opened: a game refused here has written nothing.
  const DataFolder data(options.dataDir.value_or(DefaultDataFolder()));
  if (!data.Problem().empty()) {
    errors << "rollway: " << Printable(data.Problem()) << '\n';
    return 1;
  }
  const LogOutputs logs(options.log, options.frameLog);
  if (!logs.Problem().empty()) {
    errors << "rollway: " << logs.Problem() << '\n';
    return 2;
  }
  const std::filesystem::path& dataDir = data.Path();

  RunSummary summary;
  std::vector<std::string> captureFailures;
  try {
    // Online, each answer comes at the frame after its request and retries follow the frames'
    // clock: the same script gives the same run when the server answers the same.
    const Clock* clock = nullptr;
    std::optional<OnlineServiceOptions> online;
    if (options.server) {
      online = OnlineServiceOptions{*options.server,
                                    [&clock] { return clock != nullptr ? clock->RealTime() : 0.0; },
                                    options.seed, true};
    }
    Engine engine(std::make_unique<SqlitePreferences>(dataDir / kPreferencesFileName),
                  std::make_unique<LocalServices>(
                      dataDir,
                      LocalServiceOptions{.signInSucceeds = !options.signInFails,
                                          .analyticsStatus = options.analyticsStatus,
                                          .debug = options.verbose ? &errors : nullptr},
                      std::move(online)),
                  options.seed);
    clock = &engine.GetClock();
    // Frames are rendered only for captures: the script's and the game's own.
    PngScreenCapture capture(dataDir);
    CaptureRenderer captureRenderer(engine, capture);
    ParticleSimulator particles;
    engine.GetServices().capture = &capture;
    engine.GetScreen() =
        Screen{static_cast<float>(options.width), static_cast<float>(options.height)};
    particles.StepEachFrame(engine);
    if (watcher) engine.OnEndOfFrame([&] { watcher(engine); });
    engine.OnRender([&] { captureRenderer.RenderIfCapturing(); });
    if (options.sound && UseSoundDevice(engine, errors)) KeepRealTime(engine, options.dt);
    ScriptPlayer player(engine, std::move(script), options, errors, logs.Frames());
    if (options.running) ImmortalVariables::isLevelRestarted = true;
    engine.LoadScene(BuildSceneZero);
    const std::int64_t frames = player.Play(signals);
    summary = CollectSummary(engine, frames);
    captureFailures = capture.Failures();
  } catch (const PreferencesError& error) {
    // The store could not be opened or kept: say so rather than play on without saving.
    errors << "rollway: " << Printable(error.what()) << '\n';
    return 1;
  }

  if (options.summary) {
    // Whole or not at all: a full disk must not leave a cut summary behind a status of 0.
    if (const std::string why = WriteWholeFile(*options.summary, ToJson(summary)); !why.empty()) {
      errors << "rollway: cannot write the summary to '" << Printable(options.summary->string())
             << "': " << why << "\n";
      return 1;
    }
  }
  if (!captureFailures.empty()) {
    errors << "rollway: " << captureFailures.size() << " screen capture"
           << (captureFailures.size() == 1 ? " could" : "s could") << " not be written:";
    for (const std::string& failure : captureFailures) errors << ' ' << failure;
    errors << '\n';
  }
  if (signals.Caught() != 0) return signals.ExitStatus();
  return captureFailures.empty() ? 0 : 1;
}

}  // namespace

int RunHeadless(std::span<const std::string> args, std::ostream& errors,
                const FrameWatcher& watcher) {
  HeadlessOptions options;
  std::vector<ScriptLine> script;
  try {
    options = ParseHeadlessOptions(args);
    CheckInput(options, script);
  } catch (const UsageError& error) {
    errors << "rollway: " << error.what() << '\n';
    return 2;
  }
  return Run(options, std::move(script), errors, watcher);
}

}  // namespace rollway
