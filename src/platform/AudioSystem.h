#pragma once

#include <cstdint>

#include "platform/AudioClip.h"

namespace rollway {

// The sound facility behind the audio sources. A voice is one start of a clip; its id never
// comes back for another start, so asking about a finished voice (or kNoVoice) is safe and changes
// nothing.
class AudioSystem {
 public:
  using Voice = std::uint64_t;
  static constexpr Voice kNoVoice = 0;
  enum class VoiceState { Stopped, Playing, Paused };

  virtual ~AudioSystem() = default;

  // The one global volume, 0..1: it scales every voice, music included.
  virtual void SetMasterVolume(float volume) = 0;
  virtual float MasterVolume() const = 0;

  // kNoVoice when nothing can sound (no clip, or every channel busy).
  virtual Voice Play(const AudioClipPtr& clip, float volume, bool loop) = 0;
  virtual void Pause(Voice voice) = 0;
  virtual void Resume(Voice voice) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual VoiceState State(Voice voice) const = 0;
};

}  // namespace rollway
