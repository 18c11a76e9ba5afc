/*
 * Fills one process-wide table of mixer function pointers, from the linked-in functions under
 * Emscripten and from a library opened at run time elsewhere. Get() runs Load() once and hands
 * every caller the same pointer, or the same null if loading failed.
 */
#include "host/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include "host/engine/RuntimeLibrary.h"
#endif

namespace rollway {
namespace {

#ifdef __EMSCRIPTEN__

const MixerLibrary* Load() {
  // Filled by position, so the order must match the fields of MixerLibrary. Mix_Pause and
  // Mix_Resume share a signature: swapped, they would still compile.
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

const MixerLibrary* Load() {
  const RuntimeLibrary library(kSoname);
  static MixerLibrary mixer;
  const bool bound =
      library.Bind("Mix_OpenAudioDevice", mixer.openAudioDevice) &&
      library.Bind("Mix_CloseAudio", mixer.closeAudio) &&
      library.Bind("Mix_AllocateChannels", mixer.allocateChannels) &&
      library.Bind("Mix_QuerySpec", mixer.querySpec) &&
      library.Bind("Mix_QuickLoad_RAW", mixer.quickLoadRaw) &&
      library.Bind("Mix_FreeChunk", mixer.freeChunk) &&
      library.Bind("Mix_PlayChannel", mixer.playChannel) &&
      library.Bind("Mix_HaltChannel", mixer.haltChannel) &&
      library.Bind("Mix_Pause", mixer.pause) && library.Bind("Mix_Resume", mixer.resume) &&
      library.Bind("Mix_Paused", mixer.paused) && library.Bind("Mix_Playing", mixer.playing) &&
      library.Bind("Mix_Volume", mixer.volume) &&
      library.Bind("Mix_MasterVolume", mixer.masterVolume);
  // The chain stops at the first symbol that fails to bind, leaving the table partly filled;
  // returning null keeps callers from ever using it.
  return bound ? &mixer : nullptr;
}

#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
  // Initialisation of a local static is thread-safe: concurrent first callers wait for the one
  // running Load().
  static const MixerLibrary* const loaded = Load();
  return loaded;
}

}  // namespace rollway
