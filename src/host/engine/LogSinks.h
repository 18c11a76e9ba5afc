#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"

namespace rollway {

// Error-level lines carry this prefix in text sinks.
inline constexpr std::string_view kErrorPrefix = "[error] ";

class StderrLogSink final : public LogSink {
 public:
  explicit StderrLogSink(bool errorsOnly = false) : errorsOnly_(errorsOnly) {}
  void Write(LogLevel level, std::string_view line) override;
  bool Takes(LogLevel level) const override { return !errorsOnly_ || level == LogLevel::Error; }

 private:
  bool errorsOnly_;
};

// One line per log line, flushed as written so a killed process keeps what it logged.
class FileLogSink final : public LogSink {
 public:
  explicit FileLogSink(const std::filesystem::path& path);
  bool IsOpen() const { return out_.is_open(); }
  void Write(LogLevel level, std::string_view line) override;

 private:
  std::ofstream out_;
};

}  // namespace rollway
