#pragma once

#include <cstdint>
#include <functional>
#include <list>

#include "platform/Clock.h"
#include "platform/Task.h"

namespace rollway {

class Component;

// Repeating calls on game time and stepwise tasks, each owned by a component and gone with it.
class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}

  // The first call is due `firstDelay` seconds of game time from now (a delay of 0 is due at
  // this frame's scheduler pass, even at time scale 0), then every `period` seconds.
  void InvokeRepeating(Component& owner, std::function<void()> call, float firstDelay,
                       float period);
  // Runs the task up to its first wait inside this call, then resumes it from Run.
  void StartTask(Component& owner, Task task);
  void Forget(const Component& owner);

  // Host only: one pass per frame, after the frame hooks.
  void Run();

  std::size_t PendingTasks() const { return tasks_.size(); }

 private:
  struct Repeating {
    Component* owner;
    std::function<void()> call;
    double due;
    double period;
  };
  struct Waiting {
    Component* owner;
    Task task;
    std::int64_t frame;  // frame in which it last yielded
    double resumeAt;     // for real-time waits
  };
  bool IsDue(const Waiting& waiting) const;
  void Park(Waiting& waiting);

  const Clock& clock_;
  std::list<Repeating> repeating_;
  std::list<Waiting> tasks_;
};

}  // namespace rollway
