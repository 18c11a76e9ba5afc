#pragma once

#include <SDL_mixer.h>

namespace rollway {

// The SDL2_mixer functions the sound device calls. On the desktop the library is loaded at run
// time: linked in, it and the decoders' libraries it pulls in would be loaded, and their symbols
// bound, before anything else, on the way to the game's first frame. The browser's is linked in.
// Its errors are SDL's own (SDL_GetError).
struct MixerLibrary {
  int (*openAudioDevice)(int, Uint16, int, int, const char*, int);
  void (*closeAudio)();
  int (*allocateChannels)(int);
  int (*querySpec)(int*, Uint16*, int*);
  Mix_Chunk* (*quickLoadRaw)(Uint8*, Uint32);
  void (*freeChunk)(Mix_Chunk*);
  int (*playChannel)(int, Mix_Chunk*, int);
  int (*haltChannel)(int);
  void (*pause)(int);
  void (*resume)(int);
  int (*paused)(int);
  int (*playing)(int);
  int (*volume)(int, int);
  int (*masterVolume)(int);

  // Loaded once per process, by the first caller, which may be any thread; null when it cannot
  // be, for this call and every later one.
  static const MixerLibrary* Get();
};

}  // namespace rollway
