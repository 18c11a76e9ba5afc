/*
 * Turns a rate into a running deadline and sleeps the calling thread until it.
 */
#include "host/engine/FramePacer.h"

#include <thread>

namespace rollway {

FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point now, double rate) {
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  if (!deadline_ || rate != rate_) {
    deadline_ = now + period;
  } else {
    *deadline_ += period;
    // With a 20 ms period, a deadline 15 ms past is kept and made up later; one 25 ms past becomes
    // `now`.
    if (now - *deadline_ > period) deadline_ = now;
  }
  rate_ = rate;
  return *deadline_;
}

FramePacer::Clock::time_point FramePacer::Wait(double rate) {
  const Clock::time_point deadline = NextDeadline(Clock::now(), rate);
  std::this_thread::sleep_until(deadline);
  return deadline;
}

}  // namespace rollway
