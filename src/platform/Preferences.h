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
  // Makes every pending value persistent in one transaction. True once they are in the file,
  // where they survive the process being killed. False when the store cannot write now (a
  // read-only or full file, a lock held by another program): the values stay in memory and
  // pending, and every later Save and Checkpoint tries again. Never throws for that.
  virtual bool Save() = 0;
  // False from a write that failed until one succeeds.
  virtual bool CanSave() const = 0;
  // For the quiet moments (pause, game over, background, exit): tries again a Save that failed,
  // then asks for a full, synced checkpoint without waiting for it.
  virtual void Checkpoint() = 0;
  virtual std::map<std::string, std::int32_t> Snapshot() const = 0;
};

}  // namespace rollway
