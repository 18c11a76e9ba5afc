#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "app/runner/Script.h"
#include "platform/Scene.h"

namespace rollway {

// Checks of the runner's input, made before the data folder or the store is touched. Each
// throws UsageError naming the bad input.

inline constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;

// A regular file of at most kMaxScriptBytes, parsed.
std::vector<ScriptLine> ReadScriptFile(const std::filesystem::path& path, std::int64_t maxFrames);
// Every press names a button or toggle that the scene builds, shown or not.
void CheckPressNames(const std::vector<ScriptLine>& lines, std::string_view scriptName,
                     const Scene::Builder& scene);

}  // namespace rollway
