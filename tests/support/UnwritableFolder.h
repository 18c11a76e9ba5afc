#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace rollway::testing {

// A folder that nothing can be written in while this object lives, the files in it kept: as
// root, a read-only bind mount of it in a mount namespace of this test process alone; as any
// other user, the folder at mode 0555 and its files at 0444 (root writes through those).
class UnwritableFolder {
 public:
  explicit UnwritableFolder(std::filesystem::path folder);
  ~UnwritableFolder();
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

  // Empty once the folder cannot be written; else why the test cannot have it.
  const std::string& Problem() const { return problem_; }

 private:
  std::filesystem::path folder_;
  std::string problem_;
  bool mounted_ = false;
  // The modes to give back; the folder's, last, is given back first.
  std::vector<std::pair<std::filesystem::path, std::filesystem::perms>> modes_;
};

}  // namespace rollway::testing
