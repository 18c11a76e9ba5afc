/*
 * Keeps preferences in a map that is loaded once at construction; reads and SetInt touch only the
 * map, and Save writes all of it to browser storage. A load problem waits in unreported_ until
 * OnProblem supplies a receiver.
 */
#include "host/storage/BrowserPreferences.h"

#include <utility>

#include "host/storage/BrowserStorage.h"
#include "host/storage/PreferencesRecord.h"

namespace rollway {
namespace {

constexpr const char* kDamaged = "Some saved progress could not be read";

}  // namespace

BrowserPreferences::BrowserPreferences() {
  const StoredRecord record = ReadBrowserStorage(kStorageKey);
  if (!record.readable) {
    // Blocked storage leaves the map empty; a later Save that succeeds turns this true again.
    canSave_ = false;
    return;
  }
  if (!record.text) return;
  bool damaged = false;
  values_ = DecodePreferences(*record.text, damaged);
  // No receiver can be set during construction, so this message is held for OnProblem.
  if (damaged) Report(kDamaged);
}

void BrowserPreferences::OnProblem(ProblemReport report) {
  report_ = std::move(report);
  if (!unreported_.empty()) {
    reported_ = true;
    report_(std::exchange(unreported_, {}));
  }
}

std::int32_t BrowserPreferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto found = values_.find(key);
  return found == values_.end() ? defaultValue : found->second;
}

bool BrowserPreferences::HasKey(std::string_view key) const { return values_.contains(key); }

void BrowserPreferences::SetInt(std::string_view key, std::int32_t value) {
  values_.insert_or_assign(std::string(key), value);
}

bool BrowserPreferences::Save() {
  canSave_ = WriteBrowserStorage(kStorageKey, EncodePreferences(values_));
  return canSave_;
}

std::map<std::string, std::int32_t> BrowserPreferences::Snapshot() const {
  return {values_.begin(), values_.end()};
}

void BrowserPreferences::Report(std::string problem) {
  // Only the first problem is kept, whether already delivered or still waiting.
  if (reported_ || !unreported_.empty()) return;
  if (report_) {
    reported_ = true;
    report_(problem);
  } else {
    unreported_ = std::move(problem);
  }
}

}  // namespace rollway
