/*
 * Swaps in a handler that only records the signal's number, and puts the former handlers back on
 * destruction. The number is static because a signal handler gets no object, so two live instances
 * would share it.
 */
#include "app/StopSignals.h"

namespace rollway {

volatile std::sig_atomic_t StopSignals::caught_ = 0;

StopSignals::StopSignals(std::initializer_list<int> signals) {
  caught_ = 0;
  struct sigaction action {};
  action.sa_handler = &StopSignals::Catch;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls that can be restarted go on instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (const int signal : signals) {
    Previous previous{signal, {}};
    // Only handlers really replaced are remembered, so the destructor restores just those.
    if (sigaction(signal, &action, &previous.action) == 0) previous_.push_back(previous);
  }
}

StopSignals::~StopSignals() {
  for (const Previous& previous : previous_) sigaction(previous.signal, &previous.action, nullptr);
  caught_ = 0;
}

// A single store to a volatile sig_atomic_t is something a handler is allowed to do.
void StopSignals::Catch(int signal) { caught_ = signal; }

}  // namespace rollway
