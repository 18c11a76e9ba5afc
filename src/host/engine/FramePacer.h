#pragma once

#include <chrono>
#include <optional>

namespace rollway {

// Holds the frame loop to a rate on absolute deadlines: frame n ends at start + n / rate, so the
// oversleep of one wait is taken back by the next and the rate is exact on average. A frame late
// by more than a whole period starts the schedule afresh instead of rushing to catch up, and so
// does a change of rate.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // When the frame that ended at `now` should give way to the next one; at `now` or before when
  // the loop is behind.
  Clock::time_point NextDeadline(Clock::time_point now, double rate);
  // Sleeps (the thread, no spinning) until the next deadline, which it returns.
  Clock::time_point Wait(double rate);

 private:
  std::optional<Clock::time_point> deadline_;
  double rate_ = 0.0;
};

}  // namespace rollway
