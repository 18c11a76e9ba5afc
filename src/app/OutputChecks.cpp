/*
 * Tests an output path in three stages, each of which throws on refusal: against the data folder's
 * own files, by the kind of file there, and by really opening it for writing. The order matters,
 * because the last stage touches the disk and the first two keep it away from the game's files and
 * from devices.
 */
#include "app/OutputChecks.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/runner/UsageError.h"
#include "host/services/AccountFile.h"
#include "host/storage/DataFolder.h"
#include "host/storage/LeaderboardStore.h"
#include "host/window/WindowPlacement.h"
#include "platform/TextForm.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "'" + Printable(path.string()) + "'"; }

// The files the game keeps in its data folder, with the companions SQLite makes beside a store.
std::vector<std::string> OwnFileNames() {
  std::vector<std::string> names = {kDataFolderLockName, kWindowPlacementFileName,
                                    AccountFile::kFileName};
  for (const std::string store : {kPreferencesFileName, LeaderboardStore::kFileName}) {
    // The empty suffix stands for the store itself, so each store adds three names, such as its
    // own name followed by "-wal".
    for (const char* suffix : {"", "-wal", "-shm"}) names.push_back(store + suffix);
  }
  return names;
}

// The same file: one real path once symlinks and `..` are resolved, or one inode.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // weakly_canonical also accepts a path whose last parts do not exist yet, as an output file's
  // often do not.
  const fs::path realA = fs::weakly_canonical(fs::absolute(a, error), error);
  // A path that cannot be resolved counts as a different file; the later checks still see it.
  if (error) return false;
  const fs::path realB = fs::weakly_canonical(fs::absolute(b, error), error);
  if (error) return false;
  // Two hard links have different real paths, so equivalent() compares the files themselves. It
  // gives false when either is missing.
  return realA == realB || fs::equivalent(realA, realB, error);
}

void RefuseOwnFiles(const fs::path& path, std::string_view what, const fs::path& dataFolder) {
  for (const std::string& name : OwnFileNames()) {
    if (!SameFile(path, dataFolder / name)) continue;
    throw UsageError(std::string(what) + ": " + Quoted(path) + " is the data folder's own file " +
                     name);
  }
}

void RefuseAllButRegularFiles(const fs::path& path, std::string_view what) {
  std::error_code error;
  // status() follows symlinks, so a link is judged by what it points to.
  const fs::file_status status = fs::status(path, error);
  // A missing file passes, since the game may create it.
  if (!fs::exists(status)) return;
  if (fs::is_directory(status)) {
    throw UsageError(std::string(what) + ": " + Quoted(path) + " is a folder");
  }
  if (!fs::is_regular_file(status)) {
    throw UsageError(std::string(what) + ": " + Quoted(path) + " is not a regular file");
  }
}

void RefuseUnwritable(const fs::path& path, std::string_view what) {
  std::error_code error;
  // Noted before the open, because O_CREAT makes the file and the answer would then be yes in
  // either case.
  const bool existed = fs::exists(path, error);
  // Appending changes nothing in a file that is there; one made here is taken away again.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  // O_NONBLOCK makes a FIFO with no reader fail here instead of holding the program up.
  if (fd < 0) {
    throw UsageError(std::string(what) + ": cannot write " + Quoted(path) + ": " +
                     std::strerror(errno));
  }
  close(fd);
  if (!existed) fs::remove(path, error);
}

}  // namespace

void CheckOutput(const fs::path& path, std::string_view what, const fs::path& dataFolder) {
  RefuseOwnFiles(path, what, dataFolder);
  RefuseAllButRegularFiles(path, what);
  RefuseUnwritable(path, what);
}

}  // namespace rollway
