#pragma once

#include <filesystem>
#include <string>

namespace rollway::testing {

// A small file system at `where`, mounted in a mount namespace of this test process alone, so
// that it goes away with the process whatever happens. Needs the rights to mount (root).
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& where, const std::string& size);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Empty once mounted; else why the test cannot have its disk.
  const std::string& Problem() const { return problem_; }
  // Writes one file until no byte more fits.
  void Fill();
  void Free();
  // From now on nothing on it can be written, as on a read-only mount. False if refused.
  bool MakeReadOnly();

 private:
  std::filesystem::path where_;
  std::string problem_;
};

}  // namespace rollway::testing
