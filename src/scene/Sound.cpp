#include "scene/Sound.h"

#include "platform/AudioSource.h"
#include "platform/Scene.h"
#include "presentation/SoundManager.h"
#include "scene/SoundClips.h"

namespace rollway {
namespace {

// The music sits under the effects.
constexpr float kAmbientVolume = 0.7f;

}  // namespace

GameObject& BuildSound(Scene& scene) {
  const SoundClips& clips = GameSoundClips();
  GameObject& sound = scene.CreateObject("Sound");
  auto& fx = scene.CreateObject("SoundFX", &sound).AddComponent<AudioSource>();
  auto& ambient = scene.CreateObject("SoundAmbient", &sound).AddComponent<AudioSource>();
  ambient.loop = true;
  ambient.volume = kAmbientVolume;
  // What plays should the store hold an index that names no music.
  ambient.clip = clips.ambient.front();

  auto& manager = sound.AddComponent<SoundManager>();
  manager.audioSourceFX = &fx;
  manager.audioSourceAmbient = &ambient;
  manager.gameOver = clips.gameOver;
  manager.star = clips.star;
  manager.hit = clips.hit;
  manager.ambient = clips.ambient;
  return sound;
}

}  // namespace rollway
