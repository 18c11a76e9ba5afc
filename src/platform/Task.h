#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace rollway {

// A stepwise task: a coroutine that a component starts and the scheduler resumes.
// Inside one, `co_await NextFrame{}` resumes at the next frame and
// `co_await WaitRealtime{seconds}` after that much wall-clock time, which runs on during a pause.
class Task {
 public:
  enum class WaitKind { None, NextFrame, Realtime };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0.0;
    std::exception_ptr error;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool Done() const { return !handle_ || handle_.done(); }
  const promise_type& Promise() const { return handle_.promise(); }
  // Runs the task to its next wait; rethrows what the task raised.
  void Resume();

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle handle) const noexcept {
    handle.promise().wait = Task::WaitKind::NextFrame;
  }
  void await_resume() const noexcept {}
};

struct WaitRealtime {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle handle) const noexcept {
    handle.promise().wait = Task::WaitKind::Realtime;
    handle.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

inline void Task::Resume() {
  handle_.promise().wait = WaitKind::None;
  handle_.resume();
  if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
}

}  // namespace rollway
