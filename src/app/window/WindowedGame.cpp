#include "app/window/WindowedGame.h"

#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>

#include <SDL.h>

#include "app/window/RunPause.h"
#include "host/DataFolder.h"
#include "host/Engine.h"
#include "host/FrameLog.h"
#include "host/GlesRenderer.h"
#include "host/LogSinks.h"
#include "host/ParticleSimulator.h"
#include "host/PngScreenCapture.h"
#include "host/SdlGlWindow.h"
#include "host/SdlTouchInput.h"
#include "host/SoundDevice.h"
#include "host/SqlitePreferences.h"
#include "scene/SceneZero.h"

namespace rollway {
namespace {

// Frames per second while a run plays, and on the menu, where time stands still.
constexpr double kPlayRate = 60.0;
constexpr double kMenuRate = 30.0;

// F12 saves the finished frame into the data folder.
constexpr const char* kScreenshotName = "screenshot.png";

struct WindowOptionsGiven {
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> log;
  std::optional<std::filesystem::path> frameLog;
  bool showFps = false;
};

std::optional<WindowOptionsGiven> ParseOptions(std::span<const std::string> args,
                                               std::ostream& errors) {
  WindowOptionsGiven options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir" && i + 1 < args.size()) {
      options.dataDir = args[++i];
    } else if (args[i] == "--log" && i + 1 < args.size()) {
      options.log = args[++i];
    } else if (args[i] == "--frame-log" && i + 1 < args.size()) {
      options.frameLog = args[++i];
    } else if (args[i] == "--show-fps") {
      options.showFps = true;
    } else {
      errors << "rollway: unknown option '" << args[i]
             << "' (usage: rollway [--data-dir DIR] [--log FILE] [--frame-log FILE] [--show-fps], or rollway "
                "--headless ...)\n";
      return std::nullopt;
    }
  }
  return options;
}

class GameWindow {
 public:
  GameWindow(const std::filesystem::path& dataDir, bool showFps, FrameLog* frameLog,
             std::ostream& notes)
      : showFps_(showFps),
        frameLog_(frameLog),
        engine_(std::make_unique<SqlitePreferences>(dataDir / kPreferencesFileName),
                std::random_device{}()),
        capture_(dataDir),
        renderer_(window_.IsGles()) {
    engine_.AttachTouch(touch_);
    engine_.GetServices().capture = &capture_;
    engine_.OnInput([this] { touch_.BeginFrame(engine_.GetClock().RealDeltaTime()); });
    engine_.OnEndOfFrame(
        [this] { particles_.Step(engine_.GetScene(), engine_.GetClock().DeltaTime()); });
    engine_.OnRender([this] {
      const Screen& screen = engine_.GetScreen();
      renderer_.Render(engine_.GetScene(), screen);
      capture_.WritePending(static_cast<int>(screen.width), static_cast<int>(screen.height));
    });
    FitScreen();
    UseSoundDevice(engine_, notes);
    engine_.LoadScene(BuildSceneZero);
  }

  void Run() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double fpsSince = 0.0;
    int fpsFrames = 0;
    while (true) {
      // A frame's time is its work, from its events to the presented picture, not the wait
      // that paces the frames.
      if (frameLog_) frameLog_->BeginFrame();
      if (!HandleEvents()) break;
      const Uint64 start = SDL_GetPerformanceCounter();
      const double delta = static_cast<double>(start - last) / frequency;
      last = start;
      FitScreen();
      engine_.RunFrame(static_cast<float>(delta));
      window_.Swap();
      if (frameLog_) frameLog_->EndFrame();
      if (showFps_) ShowFps(delta, fpsSince, fpsFrames);
      // Vsync may be missing (a virtual display) or faster than wanted: wait out the rest.
      const double rate = engine_.GetClock().TimeScale() == 0.0f ? kMenuRate : kPlayRate;
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
      if (spent < 1.0 / rate) SDL_Delay(static_cast<Uint32>((1.0 / rate - spent) * 1000.0));
    }
  }

 private:
  bool HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          return false;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
              event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            PauseRun();
          }
          break;
        case SDL_APP_WILLENTERBACKGROUND:
          PauseRun();
          break;
        case SDL_KEYDOWN:
          if (event.key.repeat != 0) break;
          if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_p) PauseRun();
          if (event.key.keysym.sym == SDLK_F12) capture_.CaptureScreenshot(kScreenshotName);
          break;
        default:
          break;
      }
      touch_.HandleEvent(event);
    }
    return true;
  }

  void PauseRun() {
    PauseRunLikeThePauseButton(engine_.GetScene(), engine_.GetClock().TimeScale());
  }

  void FitScreen() {
    const Vector2 size = window_.DrawableSize();
    Screen& screen = engine_.GetScreen();
    screen.width = size.x;
    screen.height = size.y;
    touch_.SetScreenSize(size.x, size.y);
  }

  void ShowFps(double delta, double& since, int& frames) {
    since += delta;
    ++frames;
    if (since < 1.0) return;
    const std::string title = "Rollway - " + std::to_string(std::lround(frames / since)) + " fps";
    SDL_SetWindowTitle(window_.Handle(), title.c_str());
    since = 0.0;
    frames = 0;
  }

  bool showFps_;
  FrameLog* frameLog_;
  SdlGlWindow window_{WindowOptions{}};
  Engine engine_;
  SdlTouchInput touch_;
  PngScreenCapture capture_;
  GlesRenderer renderer_;
  ParticleSimulator particles_;
};

}  // namespace

int RunWindowed(std::span<const std::string> args, std::ostream& errors) {
  const std::optional<WindowOptionsGiven> options = ParseOptions(args, errors);
  if (!options) return 2;
  const std::filesystem::path dataDir = options->dataDir.value_or(DefaultDataFolder());
  if (const std::string problem = PrepareDataFolder(dataDir); !problem.empty()) {
    errors << "rollway: " << problem << '\n';
    return 1;
  }
  auto stderrSink = std::make_shared<StderrLogSink>(/*errorsOnly=*/true);
  ScopedLogSink stderrScope(stderrSink);
  std::unique_ptr<ScopedLogSink> fileScope;
  if (options->log) {
    auto fileSink = std::make_shared<FileLogSink>(*options->log);
    if (!fileSink->IsOpen()) {
      errors << "rollway: option --log: cannot write '" << options->log->string() << "'\n";
      return 2;
    }
    fileScope = std::make_unique<ScopedLogSink>(fileSink);
  }
  std::optional<FrameLog> frameLog;
  if (options->frameLog) {
    frameLog.emplace(*options->frameLog);
    if (!frameLog->IsOpen()) {
      errors << "rollway: option --frame-log: cannot write '" << options->frameLog->string()
             << "'\n";
      return 2;
    }
  }
  // The mouse as a finger: press, drag and release make SDL finger events, the only ones read.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    errors << "rollway: cannot start SDL: " << SDL_GetError() << '\n';
    return 1;
  }
  int status = 0;
  try {
    GameWindow game(dataDir, options->showFps, frameLog ? &*frameLog : nullptr, errors);
    game.Run();
  } catch (const std::runtime_error& error) {
    errors << "rollway: " << error.what() << '\n';
    status = 1;
  }
  SDL_Quit();
  return status;
}

}  // namespace rollway
