#include "host/audio/SoundDevice.h"

#include <string>

#include "host/audio/SdlMixerAudio.h"
#include "host/engine/Engine.h"

namespace rollway {

bool UseSoundDevice(Engine& engine, std::ostream& notes) {
  std::string problem;
  auto device = SdlMixerAudio::Open(problem);
  if (!device) {
    notes << "rollway: no sound (" << problem << "); playing on silently\n";
    return false;
  }
  engine.SetAudio(std::move(device));
  return true;
}

}  // namespace rollway
