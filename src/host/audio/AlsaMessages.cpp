#include "host/audio/AlsaMessages.h"

#include <cstring>

#include <dlfcn.h>

namespace rollway {
namespace {

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void Ignore(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void MuteAlsaMessages() {
  // The library SDL loads later is this one: the handler holds for the whole process.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (alsa == nullptr) return;
  void* symbol = dlsym(alsa, "snd_lib_error_set_handler");
  if (symbol == nullptr) return;
  SetErrorHandler set;
  std::memcpy(&set, &symbol, sizeof set);
  set(&Ignore);
}

}  // namespace rollway
