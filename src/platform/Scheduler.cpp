/*
 * Keeps timed calls and waiting coroutines in two lists that Run goes through once per pass, calls
 * before tasks. Park stamps a task's wait each time it yields, and IsDue tests that stamp on later
 * passes. Forget drops an owner's entries from both lists.
 */
#include "platform/Scheduler.h"

#include <vector>

namespace rollway {

void Scheduler::InvokeRepeating(Component& owner, std::function<void()> call, float firstDelay,
                                float period) {
  repeating_.push_back({&owner, std::move(call), clock_.GameTime() + firstDelay, period});
}

void Scheduler::StartTask(Component& owner, Task task) {
  task.Resume();
  // A task that finishes without waiting is never stored.
  if (task.Done()) return;
  Waiting waiting{&owner, std::move(task), 0, 0.0};
  Park(waiting);
  tasks_.push_back(std::move(waiting));
}

void Scheduler::Park(Waiting& waiting) {
  waiting.frame = clock_.FrameCount();
  waiting.resumeAt = clock_.RealTime() + waiting.task.Promise().seconds;
}

bool Scheduler::IsDue(const Waiting& waiting) const {
  switch (waiting.task.Promise().wait) {
    case Task::WaitKind::NextFrame:
      // Strictly later: a task parked in frame 10 resumes in frame 11 at the earliest.
      return clock_.FrameCount() > waiting.frame;
    case Task::WaitKind::Realtime:
      return clock_.RealTime() >= waiting.resumeAt;
    case Task::WaitKind::None:
      return true;
  }
  return true;
}

void Scheduler::Forget(const Component& owner) {
  std::erase_if(repeating_, [&](const Repeating& r) { return r.owner == &owner; });
  std::erase_if(tasks_, [&](const Waiting& w) { return w.owner == &owner; });
}

void Scheduler::Run() {
  // Entries added during this pass wait for the next one; std::list keeps the others in place.
  const double now = clock_.GameTime();
  auto next = repeating_.begin();
  for (std::size_t remaining = repeating_.size(); remaining > 0; --remaining) {
    auto current = next++;
    if (current->due > now) continue;
    if (current->period > 0.0) {
      // One call per pass, however late: with due 1.0, period 0.5 and now 2.2, due becomes 1.5 and
      // the next pass calls again.
      current->due += current->period;
      current->call();
    } else {
      // Without a positive period it runs once, its entry already gone by then.
      auto call = std::move(current->call);
      repeating_.erase(current);
      call();
    }
  }
  std::vector<std::list<Waiting>::iterator> due;
  for (auto waiting = tasks_.begin(); waiting != tasks_.end(); ++waiting) {
    if (IsDue(*waiting)) due.push_back(waiting);
  }
  for (auto waiting : due) {
    waiting->task.Resume();
    if (waiting->task.Done()) {
      tasks_.erase(waiting);
    } else {
      Park(*waiting);
    }
  }
}

}  // namespace rollway
