#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/runner/OptionTable.h"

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
  bool continueAfterGameOver = false;  // with autoplay: "Save Me" after every game over
  bool signInFails = false;
  bool verbose = false;  // the local layers' debug lines on stderr
  std::string analyticsStatus = "Available";
  std::optional<std::string> server;  // rollway-server's address
  // The screen's size in pixels: UI layout, touch units and captures.
  int width = 720;
  int height = 1280;
};

// With no --frames, the longest a run, a wait or a held tap may last, in frames.
inline constexpr std::int64_t kMaxRunFrames = 100'000'000;

// One option after "--headless".
using HeadlessOption = CommandLineOption<HeadlessOptions>;

// Every option, in the order a usage text lists them.
std::span<const HeadlessOption> HeadlessOptionTable();

// Reads the options after "--headless". Throws UsageError naming the bad option; an option
// given twice is an error.
HeadlessOptions ParseHeadlessOptions(std::span<const std::string> args);

}  // namespace rollway
