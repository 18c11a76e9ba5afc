#pragma once

namespace rollway {

class GameObject;
class Scene;

// The sound object: SoundManager with its clips, and two child sources, "SoundFX" for the
// effects and "SoundAmbient" for the looping music.
GameObject& BuildSound(Scene& scene);

}  // namespace rollway
