#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace rollway {

// Writes `bytes` beside `path` ("<path>.part"), syncs it and renames it over `path`, so that
// what is at `path` is the complete new file or whatever was there before: a failed or short
// write (a full disk) leaves the old one. The rename replaces whatever name is at `path` (a
// symlink, a FIFO), never what it leads to. The new file gets `mode` whatever the umask.
// Returns "" or why the file could not be written.
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                           mode_t mode = 0644);

}  // namespace rollway
