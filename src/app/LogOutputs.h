#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/engine/FrameLog.h"
#include "platform/Log.h"

namespace rollway {

// Where a run's log goes, for as long as this lives: error lines to stderr, every line to the
// `--log` file when one is given, and the frames' times to the `--frame-log` file.
class LogOutputs {
 public:
  LogOutputs(const std::optional<std::filesystem::path>& file,
             const std::optional<std::filesystem::path>& frameFile);

  // Empty once set up; else the message that says which file cannot be written.
  const std::string& Problem() const { return problem_; }
  // None without a `--frame-log` file.
  FrameLog* Frames() const { return frames_.get(); }

 private:
  ScopedLogSink stderr_;
  std::unique_ptr<ScopedLogSink> file_;
  std::unique_ptr<FrameLog> frames_;
  std::string problem_;
};

}  // namespace rollway
