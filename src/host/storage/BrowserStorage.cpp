/*
 * Bridges C++ strings to the page's localStorage through small JavaScript functions. Each catches
 * the browser's exceptions, so a refusal comes back as a plain result and does not unwind into
 * C++.
 */
#include "host/storage/BrowserStorage.h"

#include <cstdlib>

#include <emscripten/emscripten.h>

namespace rollway {
namespace {

// Each returns 0 when the storage refused (blocked, full): the page goes on without it.
// clang-format off
EM_JS(char*, ReadStorage, (const char* key, int* ok), {
  try {
    const text = window.localStorage.getItem(UTF8ToString(key));
    // Set before the null test, so a missing key reads as readable with no text, unlike blocked
    // storage. The shift turns a byte address into an index of 32-bit ints.
    HEAP32[ok >> 2] = 1;
    if (text === null) return 0;
    // One more byte for the terminating zero, which lengthBytesUTF8 leaves out.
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

EM_JS(void, RemoveStorage, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
  } catch (error) {
  }
});
// clang-format on

}  // namespace

StoredRecord ReadBrowserStorage(const std::string& key) {
  int ok = 0;
  char* record = ReadStorage(key.c_str(), &ok);
  StoredRecord stored{ok != 0, std::nullopt};
  if (record != nullptr) {
    // Copied into the string first, since the _malloc buffer belongs to this function and is freed
    // next.
    stored.text = record;
    std::free(record);
  }
  return stored;
}

bool WriteBrowserStorage(const std::string& key, const std::string& text) {
  return WriteStorage(key.c_str(), text.c_str()) != 0;
}

void RemoveBrowserStorage(const std::string& key) { RemoveStorage(key.c_str()); }

}  // namespace rollway
