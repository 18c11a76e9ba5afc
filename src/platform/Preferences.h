#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rollway {

class PreferencesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The player's persistent integers under string keys.
class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // Changes the value in memory only; Save makes it persistent.
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  // Makes every pending value persistent in one transaction. Once it has returned, the values
  // survive the process being killed. Throws PreferencesError when the store cannot commit.
  virtual void Save() = 0;
  // A full, synced checkpoint, for the quiet moments (pause, game over, background, exit).
  virtual void Checkpoint() = 0;
  virtual std::map<std::string, std::int32_t> Snapshot() const = 0;
};

}  // namespace rollway
