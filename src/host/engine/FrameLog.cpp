/*
 * Measures a frame from BeginFrame to EndFrame on the steady clock and on the thread's processor
 * clock, then appends both spans as a line.
 */
#include "host/engine/FrameLog.h"

#include <ctime>

namespace rollway {
namespace {

// This clock belongs to the calling thread, so both ends of a frame must be taken on the same one.
std::chrono::nanoseconds ThreadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

FrameLog::FrameLog(const std::filesystem::path& path) : out_(path, std::ios::trunc) {}

void FrameLog::BeginFrame() {
  wallStart_ = std::chrono::steady_clock::now();
  cpuStart_ = ThreadCpuTime();
}

void FrameLog::EndFrame() {
  using std::chrono::duration_cast;
  using std::chrono::microseconds;
  const auto wall = duration_cast<microseconds>(std::chrono::steady_clock::now() - wallStart_);
  const auto cpu = duration_cast<microseconds>(ThreadCpuTime() - cpuStart_);
  out_ << frame_++ << ' ' << wall.count() << ' ' << cpu.count() << '\n' << std::flush;
}

}  // namespace rollway
