#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace rollway {

// A timed trace: one line per frame, "<frame> <wall_us> <cpu_us>", the wall-clock time and the
// game thread's processor time that the frame took. Lines are flushed as written, so the trace
// of a killed process is whole and a watcher sees each frame as soon as it is done.
class FrameLog {
 public:
  explicit FrameLog(const std::filesystem::path& path);
  bool IsOpen() const { return out_.is_open(); }

  void BeginFrame();
  void EndFrame();

 private:
  std::ofstream out_;
  std::int64_t frame_ = 0;
  std::chrono::steady_clock::time_point wallStart_;
  std::chrono::nanoseconds cpuStart_{0};
};

}  // namespace rollway
