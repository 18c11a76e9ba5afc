#include "host/services/AccountFile.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/storage/SmallFile.h"

namespace rollway {
namespace {

bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<Account> AccountFile::Load() {
  const std::optional<std::string> text = ReadSmallFile(path_);
  if (!text) return std::nullopt;
  return DecodeAccount(*text);
}

bool AccountFile::Save(const Account& account) {
  const std::filesystem::path beside = path_.string() + ".new";
  // Created with the owner's permissions only, so the token is never readable by others.
  const int fd = open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written =
      fchmod(fd, 0600) == 0 && WriteAll(fd, EncodeAccount(account)) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || std::rename(beside.c_str(), path_.c_str()) != 0) {
    std::remove(beside.c_str());
    return false;
  }
  return true;
}

void AccountFile::Remove() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

std::unique_ptr<AccountStore> MakeAccountStore(const std::filesystem::path& dataFolder) {
  return std::make_unique<AccountFile>(dataFolder);
}

}  // namespace rollway
