#pragma once

#include <string>

namespace rollway {

// The app's persistent data folder and the few file operations the game needs in it.
class Files {
 public:
  virtual ~Files() = default;
  virtual std::string PersistentDataPath() const = 0;
  virtual bool Exists(const std::string& path) const = 0;
  virtual void Delete(const std::string& path) = 0;
};

}  // namespace rollway
