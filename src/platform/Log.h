#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rollway {

enum class LogLevel { Normal, Error };

// Where log lines go. Write may be called from any thread, but never concurrently: the log
// serialises calls.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
  // Whether Write keeps lines of this level; fixed for the sink's lifetime.
  virtual bool Takes(LogLevel) const { return true; }
};

// The debug log. Safe to call from any thread (the outside-service callbacks log from theirs).
namespace Log {

void Info(std::string_view line);
void Error(std::string_view line);
// Whether any sink takes Info lines: a line that costs something to make need not be made when
// none does.
bool InfoHeard();
void AddSink(std::shared_ptr<LogSink> sink);
void RemoveSink(const std::shared_ptr<LogSink>& sink);

}  // namespace Log

// Keeps every line, for tests and for the headless runner's summary.
class MemoryLogSink final : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
    bool operator==(const Line&) const = default;
  };

  void Write(LogLevel level, std::string_view line) override;
  std::vector<Line> Lines() const;
  std::vector<std::string> Texts() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

// Installs a sink for its own lifetime.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(std::shared_ptr<LogSink> sink) : sink_(std::move(sink)) {
    Log::AddSink(sink_);
  }
  ~ScopedLogSink() { Log::RemoveSink(sink_); }
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  std::shared_ptr<LogSink> sink_;
};

}  // namespace rollway
