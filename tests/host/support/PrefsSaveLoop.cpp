// Saves in a loop and reports each finished save on stdout, so that a test can kill it at any
// moment and know which save had returned. Usage: prefs_save_loop <database> [count]
// Each key is set to the save's number; numbering goes on from what the file already holds.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "host/storage/SqlitePreferences.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <database> [count]\n", argv[0]);
    return 2;
  }
  const long count = argc > 2 ? std::strtol(argv[2], nullptr, 10) : -1;
  try {
    rollway::SqlitePreferences prefs(argv[1]);
    const int first = prefs.GetInt("k0", 0) + 1;
    for (int i = first; count < 0 || i - first < count; ++i) {
      for (const char* key : {"k0", "k1", "k2"}) prefs.SetInt(key, i);
      prefs.Save();
      std::printf("%d\n", i);
      std::fflush(stdout);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "prefs_save_loop: %s\n", error.what());
    return 1;
  }
  return 0;
}
