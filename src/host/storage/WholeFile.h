#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace rollway {

// Writes `bytes` beside `path` ("<path>.part"), syncs it and renames it over `path`, so that
// what is at `path` is the complete new file or whatever was there before: a failed or short
// write (a full disk) leaves the old one. Refuses a path holding anything but a regular file (a
// device, FIFO or folder is not ours to replace, nor is one a symlink leads to). The new file
// gets `mode` whatever the umask. Returns "" or why the file could not be written.
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                           mode_t mode = 0644);

}  // namespace rollway
