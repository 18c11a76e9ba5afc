#include "host/storage/BrowserPreferences.h"

#include <cstdlib>
#include <utility>

#include <emscripten/emscripten.h>

#include "host/storage/PreferencesRecord.h"

namespace rollway {
namespace {

// Each returns 0 when the storage refused (blocked, full): the page goes on without it.
// clang-format off
EM_JS(char*, ReadStorage, (const char* key, int* ok), {
  try {
    const text = window.localStorage.getItem(UTF8ToString(key));
    HEAP32[ok >> 2] = 1;
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  } catch (error) {
    HEAP32[ok >> 2] = 0;
    return 0;
  }
});

EM_JS(int, WriteStorage, (const char* key, const char* record), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(record));
    return 1;
  } catch (error) {
    return 0;
  }
});
// clang-format on

constexpr const char* kDamaged = "Some saved progress could not be read";

}  // namespace

BrowserPreferences::BrowserPreferences() {
  int ok = 0;
  char* record = ReadStorage(kStorageKey, &ok);
  if (ok == 0) {
    canSave_ = false;
    return;
  }
  if (record == nullptr) return;
  bool damaged = false;
  values_ = DecodePreferences(record, damaged);
  std::free(record);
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
  canSave_ = WriteStorage(kStorageKey, EncodePreferences(values_).c_str()) != 0;
  return canSave_;
}

std::map<std::string, std::int32_t> BrowserPreferences::Snapshot() const {
  return {values_.begin(), values_.end()};
}

void BrowserPreferences::Report(std::string problem) {
  if (reported_ || !unreported_.empty()) return;
  if (report_) {
    reported_ = true;
    report_(problem);
  } else {
    unreported_ = std::move(problem);
  }
}

}  // namespace rollway
