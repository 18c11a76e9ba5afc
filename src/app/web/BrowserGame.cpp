#include "app/web/BrowserGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <vector>

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "app/runner/RunSummary.h"
#include "host/audio/SoundDevice.h"
#include "host/storage/BrowserLeaderboard.h"
#include "host/storage/BrowserPreferences.h"
#include "host/storage/DataFolder.h"
#include "scene/SceneZero.h"

namespace rollway {
namespace {

// The page's own folder in memory, for the screenshots that sharing hands to the browser.
constexpr const char* kDataFolder = "/rollway";

constexpr const char* kCanvas = "#canvas";

// The online service's address that the page found, or "".
// clang-format off
EM_JS(char*, PageServer, (), {
  const server = Module.rollwayServer || "";
  const size = lengthBytesUTF8(server) + 1;
  const copy = _malloc(size);
  stringToUTF8(server, copy, size);
  return copy;
});
// clang-format on

std::optional<OnlineServiceOptions> Online(std::uint32_t seed) {
  char* server = PageServer();
  const std::string address = server;
  std::free(server);
  if (!address.starts_with("http://") && !address.starts_with("https://")) return std::nullopt;
  return OnlineServiceOptions{address, [] { return emscripten_get_now() / 1000.0; }, seed, false};
}

LocalServiceOptions ConsoleOptions(std::ostream& debug) {
  LocalServiceOptions options;
  options.debug = &debug;
  return options;
}

// The page hides its loading indicator once the game has drawn a frame.
EM_JS(void, TellPageFirstFrame, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});

// The page reads the share of the resolution the world is drawn at.
EM_JS(void, TellPageWorldScale, (float scale), { Module.worldScale = scale; });

// The page says the picture is gone for a while, and takes the message down once it is back.
EM_JS(void, TellPageContextLost, (bool lost), {
  if (Module.onContextLost) Module.onContextLost(lost);
});

EM_BOOL OnContextLost(int, const void*, void* game) {
  static_cast<BrowserGame*>(game)->ContextLost();
  return EM_TRUE;  // the browser may then give the context back
}

EM_BOOL OnContextRestored(int, const void*, void* game) {
  static_cast<BrowserGame*>(game)->ContextRestored();
  return EM_TRUE;
}

const std::filesystem::path& Ready(const DataFolder& folder) {
  if (!folder.Problem().empty()) throw std::runtime_error(folder.Problem());
  return folder.Path();
}

}  // namespace

BrowserGame::BrowserGame(std::uint32_t seed)
    : data_(kDataFolder),
      window_(WindowOptions{}),
      engine_(std::make_unique<BrowserPreferences>(),
              std::make_unique<LocalServices>(Ready(data_), ConsoleOptions(debug_), Online(seed)),
              seed),
      sharedNames_(data_.Path(), "rollway-"),
      shareSheet_(engine_.GetNotices(), [this] { return sharedNames_.Next(LocalNow()); }),
      play_(engine_, window_.IsGles(), data_.Path(),
            [this](const std::vector<std::filesystem::path>&) {
              if (!shown_) TellPageFirstFrame();
              shown_ = true;
            }) {
  Notices& notices = engine_.GetNotices();
  static_cast<BrowserPreferences&>(engine_.GetPreferences())
      .OnProblem([&notices](const std::string& problem) { notices.Post(problem); });
  KeepLeaderboardInBrowser(engine_.GetLocalServices().Store());
  engine_.GetServices().network = &network_;
  engine_.GetServices().shareSheet = &shareSheet_;
  play_.FitScreen(FitCanvas());
  emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, OnContextRestored);
  // The browser holds the sound back until the first touch, click or key; SDL resumes it then.
  UseSoundDevice(engine_, std::cerr);
  engine_.LoadScene(BuildSceneZero);
  lastFrame_ = emscripten_get_now();
}

void BrowserGame::Frame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  const double now = emscripten_get_now();
  const double delta = (now - lastFrame_) / 1000.0;
  lastFrame_ = now;
  play_.RunFrame(FitCanvas(), static_cast<float>(delta));
  ++frames_;
  if (engine_.GetClock().TimeScale() > 0.0f && worldScale_.Played(delta)) {
    play_.Renderer().SetWorldScale(worldScale_.Scale());
    TellPageWorldScale(worldScale_.Scale());
  }
}

Vector2 BrowserGame::FitCanvas() {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  int current[2] = {0, 0};
  emscripten_get_canvas_element_size(kCanvas, &current[0], &current[1]);
  if (current[0] != width || current[1] != height) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
  }
  const auto pixels = static_cast<float>(ratio);
  // A thumb's width, as phones' own guidelines give it.
  constexpr float kMinTapCssPixels = 44.0f;
  engine_.GetScreen().minTapPixels = kMinTapCssPixels * pixels;
  engine_.GetScreen().safeArea = {safeAreaCss_.left * pixels, safeAreaCss_.right * pixels,
                                  safeAreaCss_.top * pixels, safeAreaCss_.bottom * pixels};
  return {static_cast<float>(width), static_cast<float>(height)};
}

void BrowserGame::ContextLost() {
  contextLost_ = true;
  play_.Controls().PauseRun();
  TellPageContextLost(true);
}

void BrowserGame::ContextRestored() {
  if (!contextLost_) return;
  contextLost_ = false;
  play_.RebuildRenderer();
  play_.Renderer().SetWorldScale(worldScale_.Scale());
  TellPageContextLost(false);
}

void BrowserGame::PageHidden() {
  play_.Controls().PauseRun();
  engine_.GetPreferences().Checkpoint();
}

std::string BrowserGame::Summary() { return ToJson(CollectSummary(engine_, frames_)); }

void BrowserGame::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    play_.Controls().PauseRun();
  }
  // The browser keeps the window's own requests (full screen, closing, screenshots) to itself.
  play_.HandleEvent(event);
}

}  // namespace rollway
