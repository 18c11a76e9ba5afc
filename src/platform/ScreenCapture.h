#pragma once

#include <string>

namespace rollway {

// Captures the screen into a PNG file. The frame is written at the end of the frame, after it
// has been rendered, so the file exists only some time after the call has returned.
class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // `fileName` is relative to the app's persistent data folder; an absolute path stays as is.
  virtual void CaptureScreenshot(const std::string& fileName) = 0;
};

}  // namespace rollway
