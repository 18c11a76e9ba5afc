#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rollway {

struct WindowedOptions {
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> log;
  std::optional<std::filesystem::path> frameLog;
  bool showFps = false;
};

// One option of the windowed game. `value` names its value ("" for a flag); `set` gets the value
// (empty for a flag).
struct WindowedOption {
  std::string_view name;
  std::string_view value;
  std::string_view help;
  std::function<void(WindowedOptions&, const std::string&)> set;
};

// Every option, in the order a usage text lists them.
std::span<const WindowedOption> WindowedOptionTable();

// Throws UsageError naming the bad option.
WindowedOptions ParseWindowedOptions(std::span<const std::string> args);

}  // namespace rollway
