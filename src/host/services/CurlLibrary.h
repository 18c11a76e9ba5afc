#pragma once

#include <curl/curl.h>

namespace rollway {

// The libcurl functions the HTTP client calls, from the system's libcurl loaded at run time:
// linked in, libcurl and the dozens of libraries it pulls in would be loaded, and their symbols
// bound, before the game's first frame, and most runs never go online.
struct CurlLibrary {
  CURL* (*easyInit)();
  void (*easyCleanup)(CURL*);
  void (*easyReset)(CURL*);
  CURLcode (*easySetopt)(CURL*, CURLoption, ...);
  CURLcode (*easyPerform)(CURL*);
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
  const char* (*easyStrerror)(CURLcode);
  curl_slist* (*slistAppend)(curl_slist*, const char*);
  void (*slistFreeAll)(curl_slist*);

  // Loaded and started once per process, by the first caller; null when the library cannot be
  // loaded or started, for this call and every later one.
  static const CurlLibrary* Get();
};

}  // namespace rollway
