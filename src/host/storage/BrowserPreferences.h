#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/Preferences.h"

namespace rollway {

// Preferences in the browser's synchronous local storage: every Save writes the whole record under
// one storage key in one call, so a save that has returned survives the tab being killed, and a
// reload, a closed tab or a browser restart find it again.
//
// Storage that is full or blocked (a private window, a policy) never stops the game: the values
// live on in memory for this visit and every Save tries again (the engine tells the player once);
// a damaged record is reported once.
class BrowserPreferences final : public Preferences {
 public:
  static constexpr const char* kStorageKey = "rollway.preferences";
  using ProblemReport = std::function<void(const std::string&)>;

  BrowserPreferences();

  // Where the one report of a storage problem goes; a problem found before is reported at once.
  void OnProblem(ProblemReport report);

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  bool Save() override;
  bool CanSave() const override { return canSave_; }
  // Every Save is already as durable as the browser makes it.
  void Checkpoint() override {}
  std::map<std::string, std::int32_t> Snapshot() const override;

 private:
  void Report(std::string problem);

  std::map<std::string, std::int32_t, std::less<>> values_;
  ProblemReport report_;
  std::string unreported_;
  bool reported_ = false;
  bool canSave_ = true;
};

}  // namespace rollway
