#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace rollway {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  // Of those, the ones that take Info lines; read without the lock.
  std::atomic<int> infoSinks{0};
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

void Dispatch(LogLevel level, std::string_view line) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (const auto& sink : registry.sinks) sink->Write(level, line);
}

}  // namespace

void Log::Info(std::string_view line) {
  // Most runs keep no Info line: the frame's lines then cost neither the lock nor the walk.
  if (!InfoHeard()) return;
  Dispatch(LogLevel::Normal, line);
}

void Log::Error(std::string_view line) {
  // One error, one line, whatever text it carries: a break inside would start a line of its own
  // without the error mark.
  if (line.find_first_of("\r\n") == std::string_view::npos) return Dispatch(LogLevel::Error, line);
  std::string escaped;
  for (const char c : line) {
    if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else {
      escaped += c;
    }
  }
  Dispatch(LogLevel::Error, escaped);
}

bool Log::InfoHeard() { return TheRegistry().infoSinks.load(std::memory_order_relaxed) > 0; }

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (sink->Takes(LogLevel::Normal)) ++registry.infoSinks;
  registry.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const auto removed = std::erase(registry.sinks, sink);
  if (removed > 0 && sink->Takes(LogLevel::Normal)) registry.infoSinks -= static_cast<int>(removed);
}

void MemoryLogSink::Write(LogLevel level, std::string_view line) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(line)});
}

std::vector<MemoryLogSink::Line> MemoryLogSink::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> MemoryLogSink::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const auto& line : lines_) texts.push_back(line.text);
  return texts;
}

void MemoryLogSink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace rollway
