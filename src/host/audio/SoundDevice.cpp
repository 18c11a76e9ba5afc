/*
 * Tries to open the mixer device and hands it to the engine, leaving the engine's current audio in
 * place on failure.
 */
#include "host/audio/SoundDevice.h"

#include <string>

#include "host/audio/MixerLibrary.h"
#include "host/audio/SdlMixerAudio.h"
#ifndef __EMSCRIPTEN__
#include "host/audio/AlsaMessages.h"
#endif
#include "host/engine/Engine.h"

namespace rollway {

bool UseSoundDevice(Engine& engine, std::ostream& notes) {
#ifndef __EMSCRIPTEN__
  MuteAlsaMessages();
#endif
  std::string problem;
  auto device = SdlMixerAudio::Open(problem);
  if (!device) {
    notes << "rollway: no sound (" << problem << "); playing on silently\n";
    return false;
  }
  engine.SetAudio(std::move(device));
  return true;
}

// The result is dropped: Get() remembers it for the later open.
void LoadSoundLibrary() { MixerLibrary::Get(); }

}  // namespace rollway
