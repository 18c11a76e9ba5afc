#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "app/runner/OptionTable.h"

namespace rollway {

struct WindowedOptions {
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> log;
  std::optional<std::filesystem::path> frameLog;
  bool showFps = false;
  std::optional<std::string> server;  // rollway-server's address
  bool verbose = false;
};

using WindowedOption = CommandLineOption<WindowedOptions>;

// Every option of the windowed game, in the order a usage text lists them.
std::span<const WindowedOption> WindowedOptionTable();

// Throws UsageError naming the bad option.
WindowedOptions ParseWindowedOptions(std::span<const std::string> args);

}  // namespace rollway
