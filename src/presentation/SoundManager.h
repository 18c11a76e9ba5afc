#pragma once

#include <vector>

#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/Task.h"

namespace rollway {

class AudioSource;

// The game's sound: the run's effects, the ambient music in step with the run, the ambient
// chosen in the store, and the master volume of the sound switch. Driven by events only.
class SoundManager : public Component {
 public:
  AudioSource* audioSourceFX = nullptr;
  AudioSource* audioSourceAmbient = nullptr;
  AudioClipPtr gameOver;
  AudioClipPtr star;
  AudioClipPtr hit;
  // Entry i is the music of the store's ambient item i.
  std::vector<AudioClipPtr> ambient;

  void SoundOn();
  void SoundOff();
  void SetSound(float v);
  void PlaySoundGameOver();
  void PlaySoundStar();
  void PlaySoundHit();
  void ChangeAmbient();
  void PlayAmbient();
  void PauseAmbient();

  // Component
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  // One frame after it starts: the stored ambient clip, then play.
  Task StartAmbient();
};

}  // namespace rollway
