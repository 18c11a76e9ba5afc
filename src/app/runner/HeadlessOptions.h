#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace rollway {

struct HeadlessOptions {
  std::optional<std::filesystem::path> script;
  std::optional<std::int64_t> frames;
  float dt = 1.0f / 60.0f;
  std::uint32_t seed = 1;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> log;
  std::optional<std::filesystem::path> summary;
  std::optional<std::filesystem::path> frameLog;
  bool offline = false;
  bool running = false;
  bool sound = false;  // through the sound device, in real time, instead of recorded
  bool autoplay = false;
};

// Reads the options after "--headless". Throws UsageError naming the bad option.
HeadlessOptions ParseHeadlessOptions(std::span<const std::string> args);

}  // namespace rollway
