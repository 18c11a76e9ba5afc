/*
 * Wires input, particles and drawing into the engine's frame. The constructor registers callbacks
 * that use this object's members, and RunFrame drops stale holds, fits the screen and runs the
 * engine, then spends time on preparing the renderer.
 */
#include "app/window/WindowPlay.h"

#include <utility>

#include "host/engine/Engine.h"

namespace rollway {

WindowPlay::WindowPlay(Engine& engine, bool gles, std::filesystem::path captureFolder,
                       AfterRender afterRender)
    : engine_(engine),
      capture_(std::move(captureFolder)),
      gles_(gles),
      renderer_(std::make_unique<GlesRenderer>(gles)) {
  engine_.AttachTouch(touch_);
  engine_.GetServices().capture = &capture_;
  engine_.OnInput([this] { touch_.BeginFrame(engine_.GetClock().RealDeltaTime()); });
  particles_.StepEachFrame(engine_);
  engine_.OnRender([this, after = std::move(afterRender)] {
    const Screen& screen = engine_.GetScreen();
    renderer_->Render(engine_.GetScene(), screen);
    // Captures are written after Render, so they hold this frame, and before the callback, where
    // the desktop window swaps buffers.
    after(capture_.WritePending(static_cast<int>(screen.width), static_cast<int>(screen.height)));
  });
}

WindowRequest WindowPlay::HandleEvent(const SDL_Event& event) {
  const WindowRequest request = controls_.HandleEvent(event);
  touch_.HandleEvent(event);
  return request;
}

// The render callback goes through renderer_ at each call, so it picks up the replacement without
// being registered again.
void WindowPlay::RebuildRenderer() { renderer_ = std::make_unique<GlesRenderer>(gles_); }

void WindowPlay::FitScreen(Vector2 drawable) {
  Screen& screen = engine_.GetScreen();
  screen.width = drawable.x;
  screen.height = drawable.y;
  touch_.SetScreenSize(drawable.x, drawable.y);
}

void WindowPlay::RunFrame(Vector2 drawable, float realDelta) {
  // Holds left from a stopped run must end before the engine runs its frame.
  controls_.BeforeFrame();
  FitScreen(drawable);
  engine_.RunFrame(realDelta);
  // A scene's first frame is not shown (Engine::RunFrame): its time goes to the shader compiles
  // the next one would stop for.
  if (engine_.FrameShown()) {
    renderer_->PrepareMore();
  } else {
    renderer_->Prepare(engine_.GetScene(), engine_.GetScreen());
  }
}

}  // namespace rollway
