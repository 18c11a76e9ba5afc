/*
 * Collects callbacks under a lock but runs them outside it, so a completion may itself post
 * without deadlocking.
 */
#include "host/engine/CompletionQueue.h"

namespace rollway {

void CompletionQueue::Post(std::function<void()> completion) {
  const std::lock_guard lock(mutex_);
  posted_.push_back(std::move(completion));
}

void CompletionQueue::Deliver() {
  std::vector<std::function<void()>> due;
  {
    const std::lock_guard lock(mutex_);
    due.swap(posted_);
  }
  for (auto& completion : due) completion();
}

}  // namespace rollway
