#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ScreenCapture.h"

namespace rollway {

// Screen captures as PNG files, taken from the finished frame after it has been rendered. A
// file appears complete or not at all: it is written beside, synced and renamed into place, so
// a reader waiting for it to exist never sees half of it, and a failed write leaves the old one.
class PngScreenCapture final : public ScreenCapture {
 public:
  explicit PngScreenCapture(std::filesystem::path dataFolder)
      : dataFolder_(std::move(dataFolder)) {}

  void CaptureScreenshot(const std::string& fileName) override;
  bool Pending() const { return !pending_.empty(); }
  // Captures that could not be written, so far: each its path and why.
  const std::vector<std::string>& Failures() const { return failures_; }

  // Host only, after rendering, with the frame's GL context current: writes every requested
  // file from the framebuffer of the given size. Returns the files written.
  std::vector<std::filesystem::path> WritePending(int width, int height);

 private:
  std::filesystem::path dataFolder_;
  std::vector<std::filesystem::path> pending_;
  std::vector<std::string> failures_;
};

}  // namespace rollway
