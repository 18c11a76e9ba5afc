#pragma once

#include <filesystem>
#include <string_view>

namespace rollway {

// Checks of a file the game is told to write (a log, the summary, a capture), made before the
// data folder or any output is touched. Each throws UsageError naming `what` and the path.
//
// Refused: one of the data folder's own files, however the path reaches it (a symlink, `..`, a
// hard link); anything there that is not a regular file (a folder, a device, a FIFO, a socket,
// or a symlink to one); a file that cannot be written. A file that is there is left as it was.
void CheckOutput(const std::filesystem::path& path, std::string_view what,
                 const std::filesystem::path& dataFolder);

}  // namespace rollway
