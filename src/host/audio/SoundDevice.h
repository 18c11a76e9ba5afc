#pragma once

#include <ostream>

namespace rollway {

class Engine;

// Puts the engine's sound on the sound device. With none (no sound card, no driver) the engine
// keeps its silent audio and the game runs on the same; `notes` says why. True when it sounds.
bool UseSoundDevice(Engine& engine, std::ostream& notes);
// Loads the sound library, from any thread, so that UseSoundDevice need not wait for it.
void LoadSoundLibrary();

}  // namespace rollway
