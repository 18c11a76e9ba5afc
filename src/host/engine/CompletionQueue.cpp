#include "host/engine/CompletionQueue.h"

namespace rollway {

void CompletionQueue::Deliver() {
  std::vector<std::function<void()>> due = std::move(posted_);
  posted_.clear();
  for (auto& completion : due) completion();
}

}  // namespace rollway
