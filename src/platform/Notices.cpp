/*
 * Queues messages: Post adds at the back, TakeNext takes from the front, or gives nullopt when
 * empty.
 */
#include "platform/Notices.h"

namespace rollway {

void Notices::Post(std::string text) { pending_.push_back(std::move(text)); }

std::optional<std::string> Notices::TakeNext() {
  if (pending_.empty()) return std::nullopt;
  std::string next = std::move(pending_.front());
  pending_.pop_front();
  return next;
}

}  // namespace rollway
