#pragma once

#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioSystem.h"
#include "platform/Component.h"

namespace rollway {

// Plays its clip, and one-shot clips on top of it, through the host's audio facility.
class AudioSource final : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  float volume = 1.0f;

  // Starts `clip`. A source paused on the same clip goes on from where it stopped, and one
  // already playing it keeps playing; any other clip starts from its beginning.
  void Play();
  // Pauses `clip`; one-shots play out.
  void Pause();
  // Plays `oneShot` once at the source's volume, leaving `clip` as it is.
  void PlayOneShot(const AudioClipPtr& oneShot);
  // True while `clip` sounds: started, not paused, not finished.
  bool IsPlaying() const;

  // Component
  void OnDestroy() override;

 private:
  // What the source has sounding. A copy of the source (of a template) starts silent.
  struct Voices {
    AudioSystem::Voice main = AudioSystem::kNoVoice;
    AudioClipPtr mainClip;
    std::vector<AudioSystem::Voice> oneShots;

    Voices() = default;
    Voices(const Voices&) {}
    Voices& operator=(const Voices&) { return *this; }
  };

  AudioSystem& Audio() const;

  Voices voices_;
};

}  // namespace rollway
