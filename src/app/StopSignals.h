#pragma once

#include <csignal>
#include <initializer_list>
#include <vector>

namespace rollway {

// For as long as this lives, the given signals no longer end the process at once: each is kept
// as a request to stop, which the frame loop takes at its next frame boundary, so that the run
// ends as a quit does. The handlers that were there before come back with its end. One at a time.
class StopSignals {
 public:
  explicit StopSignals(std::initializer_list<int> signals);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The last signal that asked to stop, or 0.
  int Caught() const { return caught_; }
  // The exit status that tells a script which signal stopped the run (128 + its number), or 0.
  int ExitStatus() const { return caught_ == 0 ? 0 : 128 + caught_; }

 private:
  struct Previous {
    int signal;
    struct sigaction action;
  };
  static void Catch(int signal);

  static volatile std::sig_atomic_t caught_;
  std::vector<Previous> previous_;
};

}  // namespace rollway
