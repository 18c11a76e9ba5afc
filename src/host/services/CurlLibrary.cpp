/*
 * Binds the libcurl functions by name into one static table and starts the library. Get keeps the
 * outcome in a function-local static, so threads that ask at the same moment still cause a single
 * load, and a null result is kept like a good one.
 */
#include "host/services/CurlLibrary.h"

#include "host/engine/RuntimeLibrary.h"

namespace rollway {
namespace {

// The soname of the libcurl the game is built against: the same ABI as its header.
constexpr const char* kSoname = "libcurl.so.4";

const CurlLibrary* Load() {
  const RuntimeLibrary library(kSoname);
  static CurlLibrary curl;
  CURLcode (*globalInit)(long) = nullptr;
  // The chain stops at the first name that cannot be bound, leaving the later pointers null. Such
  // a half-filled table is not handed out: the result is then null, and globalInit is not called.
  const bool bound = library.Bind("curl_global_init", globalInit) &&
                     library.Bind("curl_easy_init", curl.easyInit) &&
                     library.Bind("curl_easy_cleanup", curl.easyCleanup) &&
                     library.Bind("curl_easy_reset", curl.easyReset) &&
                     library.Bind("curl_easy_setopt", curl.easySetopt) &&
                     library.Bind("curl_easy_perform", curl.easyPerform) &&
                     library.Bind("curl_easy_getinfo", curl.easyGetinfo) &&
                     library.Bind("curl_easy_strerror", curl.easyStrerror) &&
                     library.Bind("curl_slist_append", curl.slistAppend) &&
                     library.Bind("curl_slist_free_all", curl.slistFreeAll);
  if (!bound || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  static const CurlLibrary* const loaded = Load();
  return loaded;
}

}  // namespace rollway
