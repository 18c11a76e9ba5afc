#pragma once

#include <filesystem>
#include <system_error>

#include "platform/Files.h"

namespace rollway {

class DataFolderFiles final : public Files {
 public:
  explicit DataFolderFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::string PersistentDataPath() const override { return folder_.string(); }
  bool Exists(const std::string& path) const override {
    std::error_code error;
    return std::filesystem::exists(path, error);
  }
  // A file that is already gone, or cannot be removed, leaves nothing to do here: the caller
  // looks at what exists afterwards.
  void Delete(const std::string& path) override {
    std::error_code error;
    std::filesystem::remove(path, error);
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace rollway
