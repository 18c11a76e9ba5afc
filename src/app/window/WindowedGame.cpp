#include "app/window/WindowedGame.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <SDL.h>

#include "app/LogOutputs.h"
#include "app/OutputChecks.h"
#include "app/StopSignals.h"
#include "app/runner/UsageError.h"
#include "app/window/ScreenshotNames.h"
#include "app/window/WindowIcon.h"
#include "app/window/WindowPlay.h"
#include "app/window/WindowedOptions.h"
#include "host/audio/ClipPreparation.h"
#include "host/audio/SoundDevice.h"
#include "host/engine/Engine.h"
#include "host/engine/FrameLog.h"
#include "host/engine/FramePacer.h"
#include "host/services/DesktopShareSheet.h"
#include "host/services/LocalServices.h"
#include "host/services/PicturesFolder.h"
#include "host/storage/DataFolder.h"
#include "host/storage/SqlitePreferences.h"
#include "host/window/SdlGlWindow.h"
#include "host/window/WindowPlacement.h"
#include "platform/Notices.h"
#include "platform/TextForm.h"
#include "scene/SceneZero.h"
#include "scene/SoundClips.h"
#include "scene/assets/Palette.h"

namespace rollway {
namespace {

// Frames per second while a run plays, and on the menu, where time stands still.
constexpr double kPlayRate = 60.0;
constexpr double kMenuRate = 30.0;
constexpr int kIconSize = 64;

WindowOptions OpenAs(const WindowPlacement& placement) {
  WindowOptions options;
  options.width = placement.width;
  options.height = placement.height;
  options.x = placement.x;
  options.y = placement.y;
  options.fullscreen = placement.fullscreen;
  // The game's own colour while the rest is set up, instead of an empty window.
  options.firstColor = palette::kDuskPurple;
  return options;
}

// The frame rate and the process's CPU time per frame (all its threads, the GL driver's
// included) over the last second, and what the last frame cost to draw, for the title.
class FpsMeter {
 public:
  std::optional<std::string> Frame(double delta, const RenderStats& drawn) {
    since_ += delta;
    ++frames_;
    if (since_ < 1.0) return std::nullopt;
    const std::clock_t cpu = std::clock();
    const double cpuMs = static_cast<double>(cpu - cpuStart_) * 1000.0 / CLOCKS_PER_SEC / frames_;
    char text[160];
    std::snprintf(text, sizeof text,
                  "Rollway - %.1f fps, %.2f ms CPU per frame, %d draws, %lld triangles, %d texture "
                  "binds",
                  frames_ / since_, cpuMs, drawn.draws, static_cast<long long>(drawn.triangles),
                  drawn.textureBinds);
    since_ = 0.0;
    frames_ = 0;
    cpuStart_ = cpu;
    return text;
  }

 private:
  double since_ = 0.0;
  int frames_ = 0;
  std::clock_t cpuStart_ = std::clock();
};

std::optional<OnlineServiceOptions> Online(const std::optional<std::string>& server) {
  if (!server) return std::nullopt;
  return OnlineServiceOptions{*server, {}, std::random_device{}(), false};
}

// The engine needs no window: its preferences and leaderboard files and its physics world (about
// 7 ms) are set up on a thread of their own while the window opens and the GL driver loads.
std::future<std::unique_ptr<Engine>> MakeEngine(const std::filesystem::path& dataDir,
                                                const std::optional<std::string>& server,
                                                std::ostream* debug) {
  return std::async(std::launch::async, [dataDir, server, debug] {
    return std::make_unique<Engine>(
        std::make_unique<SqlitePreferences>(dataDir / kPreferencesFileName),
        std::make_unique<LocalServices>(dataDir, LocalServiceOptions{.debug = debug},
                                        Online(server)),
        std::random_device{}());
  });
}

class GameWindow {
 public:
  GameWindow(const std::filesystem::path& dataDir, bool showFps, FrameLog* frameLog,
             const std::optional<std::string>& server, std::ostream& notes, std::ostream* debug)
      : placementFile_(dataDir / kWindowPlacementFileName),
        notes_(notes),
        showFps_(showFps),
        frameLog_(frameLog),
        engineMade_(MakeEngine(dataDir, server, debug)),
        iconMade_(std::async(std::launch::async, DrawWindowIcon, kIconSize)),
        window_(OpenAs(WindowPlacement::Load(placementFile_))),
        engineHeld_(engineMade_.get()),
        engine_(*engineHeld_),
        soundLibrary_(LoadSoundLibrary),
        play_(engine_, window_.IsGles(), dataDir,
              [this](const std::vector<std::filesystem::path>& written) {
                TellOfScreenshots(written);
                window_.Swap();
              }),
        screenshotNames_(dataDir),
        pictures_(PicturesFolder()),
        sharedNames_(pictures_, "rollway-"),
        shareSheet_(
            engine_.GetNotices(), pictures_, [this] { return sharedNames_.Next(LocalNow()); },
            CopyToSdlClipboard) {
    window_.SetIcon(iconMade_.get(), kIconSize, kIconSize);
    engine_.GetServices().shareSheet = &shareSheet_;
    play_.FitScreen(window_.DrawableSize());
    // The window's first colour, cleared while the renderer compiled its shaders.
    window_.Swap();
    sounding_ = UseSoundDevice(engine_, notes);
    engine_.LoadScene(BuildSceneZero);
  }

  void Run(const StopSignals& signals) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (true) {
      // A frame's time is its work, from its events to the presented picture, not the wait
      // that paces the frames.
      if (frameLog_) frameLog_->BeginFrame();
      if (!HandleEvents() || signals.Caught() != 0) break;
      const Uint64 start = SDL_GetPerformanceCounter();
      const double delta = static_cast<double>(start - last) / frequency;
      last = start;
      play_.RunFrame(window_.DrawableSize(), static_cast<float>(delta));
      if (frameLog_) frameLog_->EndFrame();
      if (showFps_) {
        if (auto title = fps_.Frame(delta, play_.Renderer().Stats()))
          SDL_SetWindowTitle(window_.Handle(), title->c_str());
      }
      // Vsync may be missing (a virtual display) or faster than wanted: wait out the rest. A
      // frame that showed nothing (a scene's first, at launch or restart) leads straight on to
      // the one that does.
      if (engine_.FrameShown()) {
        AfterFirstShownFrame();
        pacer_.Wait(engine_.GetClock().TimeScale() == 0.0f ? kMenuRate : kPlayRate);
      }
    }
    window_.Placement().Save(placementFile_);
  }

 private:
  // What the first frame does not need is made on worker threads once it is shown: until then
  // they would take the processors it needs. Only a device plays the music; its loops are made
  // while the player is on the menu.
  void AfterFirstShownFrame() {
    if (shownOnce_) return;
    shownOnce_ = true;
    // Gamepads plugged in already are announced as they would be when plugged in. Without
    // controller support the keyboard, mouse and touch still play.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      notes_ << "rollway: no gamepads: " << SDL_GetError() << '\n';
    }
    if (sounding_) ambientMaking_.emplace(GameSoundClips().ambient);
    for (void (*make)() : SceneZeroLaterAssetMakers()) laterAssets_.emplace_back(make);
  }

  bool HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return false;
      if ((event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                             event.window.event == SDL_WINDOWEVENT_MINIMIZED)) ||
          event.type == SDL_APP_WILLENTERBACKGROUND) {
        play_.Controls().PauseRun();
      }
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        window_.KeepMinimumSize();
      }
      switch (play_.HandleEvent(event)) {
        case WindowRequest::Quit:
          return false;
        case WindowRequest::ToggleFullscreen:
          window_.SetFullscreen(!window_.IsFullscreen());
          break;
        case WindowRequest::Screenshot:
          TakeScreenshot();
          break;
        case WindowRequest::None:
          break;
      }
    }
    return true;
  }

  void TakeScreenshot() {
    const std::string name = screenshotNames_.Next(LocalNow());
    screenshots_.insert(name);
    play_.Capture().CaptureScreenshot(name);
  }

  // Told after the frame is written, so the toast is not in the picture.
  void TellOfScreenshots(const std::vector<std::filesystem::path>& written) {
    for (const std::filesystem::path& file : written) {
      if (screenshots_.erase(file.filename().string()) > 0) {
        engine_.GetNotices().Post(ScreenshotNotice(file));
      }
    }
    if (play_.Capture().Pending()) return;  // nothing to read from yet (a window of no size)
    for (const std::string& failed : screenshots_) {
      engine_.GetNotices().Post("Cannot save the screenshot " + failed);
    }
    screenshots_.clear();
  }

  std::filesystem::path placementFile_;
  std::ostream& notes_;
  bool showFps_;
  FrameLog* frameLog_;
  std::future<std::unique_ptr<Engine>> engineMade_;  // taken once the window is open
  std::future<std::vector<std::uint8_t>> iconMade_;  // drawn while the window opens
  SdlGlWindow window_;
  std::unique_ptr<Engine> engineHeld_;
  Engine& engine_;
  // Loaded while the game is set up, and not beside the window's opening, which loads the GL
  // driver and would wait for it; nor before the preferences start their checkpoint thread,
  // which could not start while a library loads.
  std::jthread soundLibrary_;
  WindowPlay play_;
  ScreenshotNames screenshotNames_;
  std::set<std::string> screenshots_;  // asked for by F12, not yet written
  FramePacer pacer_;
  FpsMeter fps_;
  std::filesystem::path pictures_;  // where shared pictures go
  ScreenshotNames sharedNames_;
  DesktopShareSheet shareSheet_;
  bool sounding_ = false;
  bool shownOnce_ = false;
  std::optional<ClipPreparation> ambientMaking_;
  std::vector<std::jthread> laterAssets_;
};

}  // namespace

int RunWindowed(std::span<const std::string> args, std::ostream& errors) {
  WindowedOptions options;
  std::filesystem::path dataDir;
  try {
    options = ParseWindowedOptions(args);
    dataDir = options.dataDir.value_or(DefaultDataFolder());
    // Every option is checked before anything is touched, the data folder included.
    if (options.log) CheckOutput(*options.log, "option --log", dataDir);
    if (options.frameLog) CheckOutput(*options.frameLog, "option --frame-log", dataDir);
  } catch (const UsageError& error) {
    errors << "rollway: " << error.what() << '\n';
    return 2;
  }
  const DataFolder data(dataDir);
  if (!data.Problem().empty()) {
    errors << "rollway: " << Printable(data.Problem()) << '\n';
    return 1;
  }
  const LogOutputs logs(options.log, options.frameLog);
  if (!logs.Problem().empty()) {
    errors << "rollway: " << logs.Problem() << '\n';
    return 2;
  }
  // The mouse as a finger: press, drag and release make SDL finger events, the only ones read.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    errors << "rollway: cannot start SDL: " << SDL_GetError() << '\n';
    return 1;
  }
  // The scene's assets are made while the GL driver loads, not before: SDL's start may fork (to
  // look for a session bus), which copies their memory, and its video reads the X locale files
  // a locked character at a time once a second thread runs. A video that fails to start here
  // is reported by the window.
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  std::vector<std::jthread> assetMakers;
  for (void (*make)() : SceneZeroAssetMakers()) assetMakers.emplace_back(make);
  // SDL makes SIGINT and SIGTERM a quit; a closed terminal's SIGHUP is one too.
  const StopSignals hangUp({SIGHUP});
  int status = 0;
  try {
    GameWindow game(data.Path(), options.showFps, logs.Frames(), options.server, errors,
                    options.verbose ? &errors : nullptr);
    game.Run(hangUp);
  } catch (const std::runtime_error& error) {
    errors << "rollway: " << error.what() << '\n';
    status = 1;
  }
  SDL_Quit();
  return status;
}

}  // namespace rollway
