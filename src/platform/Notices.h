#pragma once

#include <deque>
#include <optional>
#include <string>

namespace rollway {

// Short messages for the player ("Saved to …", "Progress cannot be saved"), shown one at a time
// over the game, in the order posted. Game thread only: backends that learn something on another
// thread hand it to the game thread first.
class Notices {
 public:
  void Post(std::string text);
  // The oldest message not yet shown, taken off the queue.
  std::optional<std::string> TakeNext();

 private:
  std::deque<std::string> pending_;
};

}  // namespace rollway
