#include "host/services/CurlLibrary.h"

#include <dlfcn.h>

namespace rollway {
namespace {

// The soname of the libcurl the game is built against: the same ABI as its header.
constexpr const char* kSoname = "libcurl.so.4";

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const CurlLibrary* Load() {
  // Never unloaded: the process keeps it once it has gone online.
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static CurlLibrary curl;
  CURLcode (*globalInit)(long) = nullptr;
  const bool bound = Bind(library, "curl_global_init", globalInit) &&
                     Bind(library, "curl_easy_init", curl.easyInit) &&
                     Bind(library, "curl_easy_cleanup", curl.easyCleanup) &&
                     Bind(library, "curl_easy_reset", curl.easyReset) &&
                     Bind(library, "curl_easy_setopt", curl.easySetopt) &&
                     Bind(library, "curl_easy_perform", curl.easyPerform) &&
                     Bind(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                     Bind(library, "curl_easy_strerror", curl.easyStrerror) &&
                     Bind(library, "curl_slist_append", curl.slistAppend) &&
                     Bind(library, "curl_slist_free_all", curl.slistFreeAll);
  if (!bound || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  static const CurlLibrary* const loaded = Load();
  return loaded;
}

}  // namespace rollway
