/*
 * Drives the engine frame by frame from a parsed script. Play starts commands until one asks for
 * frames, then runs the engine one frame at a time until that wait is over. Execute turns a
 * command into queued touches, a network state, a screenshot or a plain wait, and waitFrames_
 * carries the number of frames the next command must hold off. The queued touches are advanced by
 * the input hook that the constructor registers.
 */
#include "app/runner/ScriptPlayer.h"

#include <filesystem>

#include "app/StopSignals.h"
#include "host/engine/Engine.h"
#include "host/engine/FrameLog.h"
#include "host/input/UiInput.h"
#include "platform/ScreenCapture.h"
#include "platform/TextForm.h"

namespace rollway {
namespace {

// Merges the lambdas' call operators into one overload set, from which std::visit picks by the
// command's type. There is no catch-all, so a command type without a lambda does not compile.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

}  // namespace

ScriptPlayer::ScriptPlayer(Engine& engine, std::vector<ScriptLine> lines,
                           const HeadlessOptions& options, std::ostream& warnings,
                           FrameLog* frameLog)
    : engine_(engine),
      lines_(std::move(lines)),
      options_(options),
      warnings_(warnings),
      frameLog_(frameLog) {
  engine_.AttachTouch(touch_);
  // The hook holds this, so the player must stay alive and in place for as long as the engine runs
  // frames.
  engine_.OnInput([this] { touch_.BeginFrame(); });
  // Pinned, so that a run gives the same log on any machine.
  engine_.GetNetwork().Pin(options_.offline ? NetworkReachability::NotReachable
                                            : NetworkReachability::ReachableViaLocalAreaNetwork);
  if (options_.autoplay) autoplay_.emplace(engine_, touch_, options_.continueAfterGameOver);
}

std::int64_t ScriptPlayer::Play(const StopSignals& signals) {
  // Commands that need no frame, such as "offline", run together ahead of the same frame. After
  // "wait 3", three frames run before the next command starts.
  while (true) {
    while (waitFrames_ == 0 && next_ < lines_.size() && !quit_) Execute(lines_[next_++]);
    // Tested after the commands, so those due at this point still take effect when the limit has
    // been reached. A limit of 0 runs no frame at all.
    if (quit_ || ReachedFrameLimit() || signals.Caught() != 0) break;
    const bool scriptDone = waitFrames_ == 0 && next_ >= lines_.size();
    // A given frame count outlasts the script: with 100 frames and a script of 10, the other 90
    // still run. Without one, even an empty script gets a single frame.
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

std::string ScriptPlayer::Place(const ScriptLine& line) const {
  const std::string script = options_.script ? Printable(options_.script->string()) : "";
  return script + ":" + std::to_string(line.number);
}

bool ScriptPlayer::ReachedFrameLimit() const {
  return options_.frames && frames_ >= *options_.frames;
}

void ScriptPlayer::Press(const ScriptLine& line, const std::string& name) {
  UiInput& ui = *engine_.GetUiInput();
  const GameObject* widget = nullptr;
  // Several widgets may share the name. Each is tried in scene order until one takes the press,
  // and the first match is kept for the fallback below.
  for (const auto& object : engine_.GetScene().Objects()) {
    if (object->IsDestroyed() || object->Name() != name || !UiInput::IsWidget(*object)) continue;
    // Before the first frame nothing has been shown that a person could press.
    if (frames_ > 0 && ui.Press(*object)) {
      // No touch is queued on this path, so the wait is set by hand; the next command would
      // otherwise start before a frame had followed the click.
      waitFrames_ = 1;
      return;
    }
    if (widget == nullptr) widget = object.get();
  }
  // Hidden or not interactable: a person's finger would touch the screen there instead.
  warnings_ << "rollway: " << Place(line) << ": '" << Printable(name)
            << "' is hidden or cannot be pressed now: touching the centre of its rect instead\n";
  // With no widget of that name at all, the touch lands in the centre of the screen.
  touch_.Began(widget != nullptr ? ui.TouchPointAtCentre(*widget)
                                 : engine_.GetScreen().TouchCentre());
  touch_.Ended();
}

void ScriptPlayer::Execute(const ScriptLine& line) {
  using namespace script;
  // Only Press is written with its namespace below, because the member function of the same name
  // hides the type.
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
            touch_.Began(engine_.GetScreen().TouchCentre());
            for (int i = 0; i < kMoveFrames; ++i) {
              // A swipe of 200 units moves 50 in each of four frames; with the touch down and the
              // lift it takes six.
              touch_.Moved({c.dx / kMoveFrames, c.dy / kMoveFrames});
            }
            touch_.Ended();
          },
          [&](const script::Press& c) { Press(line, c.name); },
          [&](const Offline&) { engine_.GetNetwork().Pin(NetworkReachability::NotReachable); },
          [&](const Online&) {
            engine_.GetNetwork().Pin(NetworkReachability::ReachableViaLocalAreaNetwork);
          },
          [&](const Capture& c) {
            // The path was checked before the run, against the working folder.
            Services::Require(engine_.GetServices().capture)
                .CaptureScreenshot(std::filesystem::absolute(c.file).string());
            // Keeps the run going for the frame to be captured, even when the next command is
            // "quit".
            waitFrames_ = 1;
          },
          [&](const Tap& c) {
            touch_.Began(engine_.GetScreen().TouchCentre());
            touch_.Hold(c.holdFrames);
            touch_.Ended();
          },
      },
      line.command);
  // Each queued touch phase takes one frame.
  if (touch_.Queued() > 0) waitFrames_ = touch_.Queued();
}

}  // namespace rollway
