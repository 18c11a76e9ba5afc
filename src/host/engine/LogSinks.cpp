/*
 * Writes log lines as text to standard error or to a file, marking errors with a prefix.
 */
#include "host/engine/LogSinks.h"

#include <iostream>

namespace rollway {

void StderrLogSink::Write(LogLevel level, std::string_view line) {
  // Checked here as well, so a caller need not ask Takes first.
  if (!Takes(level)) return;
  if (level == LogLevel::Error) std::cerr << kErrorPrefix;
  std::cerr << line << '\n';
}

FileLogSink::FileLogSink(const std::filesystem::path& path) : out_(path, std::ios::trunc) {}

void FileLogSink::Write(LogLevel level, std::string_view line) {
  if (level == LogLevel::Error) out_ << kErrorPrefix;
  out_ << line << '\n';
  out_.flush();
}

}  // namespace rollway
