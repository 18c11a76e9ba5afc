#include "app/runner/HeadlessRunner.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "app/runner/HeadlessOptions.h"
#include "app/runner/RunSummary.h"
#include "app/runner/Script.h"
#include "app/runner/UsageError.h"
#include "core/ImmortalVariables.h"
#include "host/DataFolder.h"
#include "host/Engine.h"
#include "host/LogSinks.h"
#include "host/ScriptedTouchInput.h"
#include "host/SqlitePreferences.h"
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
  ScriptPlayer(Engine& engine, std::vector<ScriptLine> lines, const HeadlessOptions& options)
      : engine_(engine), lines_(std::move(lines)), options_(options) {
    engine_.GetServices().touch = &touch_;
    engine_.OnInput([this] { touch_.BeginFrame(); });
  }

  std::int64_t Play() {
    while (true) {
      while (waitFrames_ == 0 && next_ < lines_.size() && !quit_) Execute(lines_[next_++]);
      if (quit_ || ReachedFrameLimit()) break;
      const bool scriptDone = waitFrames_ == 0 && next_ >= lines_.size();
      if (scriptDone && !options_.frames && frames_ > 0) break;
      engine_.RunFrame(options_.dt);
      ++frames_;
      if (waitFrames_ > 0) --waitFrames_;
    }
    return frames_;
  }

 private:
  bool ReachedFrameLimit() const { return options_.frames && frames_ >= *options_.frames; }

  void Execute(const ScriptLine& line) {
    using namespace script;
    std::visit(Overloaded{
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
  std::vector<ScriptLine> lines_;
  const HeadlessOptions& options_;
  std::size_t next_ = 0;
  std::int64_t waitFrames_ = 0;
  std::int64_t frames_ = 0;
  bool quit_ = false;
};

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

  const std::filesystem::path dataDir = options.dataDir.value_or(DefaultDataFolder());
  if (const std::string problem = PrepareDataFolder(dataDir); !problem.empty()) {
    errors << "rollway: " << problem << '\n';
    return 1;
  }

  std::int64_t frames = 0;
  RunSummary summary;
  {
    Engine engine(std::make_unique<SqlitePreferences>(dataDir / kPreferencesFileName),
                  options.seed);
    if (options.running) ImmortalVariables::isLevelRestarted = true;
    engine.LoadScene(BuildSceneZero);
    frames = ScriptPlayer(engine, std::move(script), options).Play();
    summary = CollectSummary(engine, frames);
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
