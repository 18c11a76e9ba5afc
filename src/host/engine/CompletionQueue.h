#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace rollway {

// Results of the outside-service layers, handed to the game thread at one fixed point of the
// next frame, so that a run with the same inputs logs the same lines in the same order. A
// layer's worker thread may post; only the game thread delivers.
class CompletionQueue {
 public:
  void Post(std::function<void()> completion);
  // Runs what was posted before this call; what those post waits for the next frame.
  void Deliver();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace rollway
