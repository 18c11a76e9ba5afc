#include "host/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace rollway {
namespace {

#ifdef __EMSCRIPTEN__

const MixerLibrary* Load() {
  static const MixerLibrary linked{Mix_OpenAudioDevice, Mix_CloseAudio,    Mix_AllocateChannels,
                                   Mix_QuerySpec,       Mix_QuickLoad_RAW, Mix_FreeChunk,
                                   Mix_PlayChannel,     Mix_HaltChannel,   Mix_Pause,
                                   Mix_Resume,          Mix_Paused,        Mix_Playing,
                                   Mix_Volume,          Mix_MasterVolume};
  return &linked;
}

#else

// The soname of the SDL2_mixer the game is built against: the same ABI as its header.
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const MixerLibrary* Load() {
  // Never unloaded: the sound device may be opened again.
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static MixerLibrary mixer;
  const bool bound =
      Bind(library, "Mix_OpenAudioDevice", mixer.openAudioDevice) &&
      Bind(library, "Mix_CloseAudio", mixer.closeAudio) &&
      Bind(library, "Mix_AllocateChannels", mixer.allocateChannels) &&
      Bind(library, "Mix_QuerySpec", mixer.querySpec) &&
      Bind(library, "Mix_QuickLoad_RAW", mixer.quickLoadRaw) &&
      Bind(library, "Mix_FreeChunk", mixer.freeChunk) &&
      Bind(library, "Mix_PlayChannel", mixer.playChannel) &&
      Bind(library, "Mix_HaltChannel", mixer.haltChannel) &&
      Bind(library, "Mix_Pause", mixer.pause) && Bind(library, "Mix_Resume", mixer.resume) &&
      Bind(library, "Mix_Paused", mixer.paused) && Bind(library, "Mix_Playing", mixer.playing) &&
      Bind(library, "Mix_Volume", mixer.volume) &&
      Bind(library, "Mix_MasterVolume", mixer.masterVolume);
  return bound ? &mixer : nullptr;
}

#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
  static const MixerLibrary* const loaded = Load();
  return loaded;
}

}  // namespace rollway
