#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Log.h"

namespace rollway {

// Where a run's log goes, for as long as this lives: error lines to stderr, and every line to
// the `--log` file when one is given.
class LogOutputs {
 public:
  explicit LogOutputs(const std::optional<std::filesystem::path>& file);

  // Empty once set up; else the message that says why the file cannot be written.
  const std::string& Problem() const { return problem_; }

 private:
  ScopedLogSink stderr_;
  std::unique_ptr<ScopedLogSink> file_;
  std::string problem_;
};

}  // namespace rollway
