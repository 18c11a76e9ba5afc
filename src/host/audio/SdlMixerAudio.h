#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioSystem.h"

struct Mix_Chunk;

namespace rollway {

struct MixerLibrary;

// Plays through the sound device with SDL2_mixer. Every voice, music included, is a chunk on a
// mixer channel: the master volume scales channels only, not the mixer's music stream. The mixer
// is process-wide, so one of these is open at a time.
class SdlMixerAudio final : public AudioSystem {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 32;

  // Opens the sound device; nullptr, with the reason in `problem`, when there is none.
  static std::unique_ptr<SdlMixerAudio> Open(std::string& problem);
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return masterVolume_; }
  Voice Play(const AudioClipPtr& clip, float volume, bool loop) override;
  void Pause(Voice voice) override;
  void Resume(Voice voice) override;
  void Stop(Voice voice) override;
  VoiceState State(Voice voice) const override;

 private:
  // A clip in the device's format. The chunk points into `data`, or into the clip's samples when
  // they need no conversion, and owns neither.
  struct Converted {
    AudioClipPtr clip;  // held so that its address is never reused by another clip
    std::vector<unsigned char> data;
    Mix_Chunk* chunk = nullptr;
  };

  explicit SdlMixerAudio(const MixerLibrary& mixer) : mixer_(mixer) {}
  Mix_Chunk* ChunkOf(const AudioClipPtr& clip);
  // The channel that still plays (or holds paused) the voice, or -1.
  int ChannelOf(Voice voice) const;

  const MixerLibrary& mixer_;
  float masterVolume_ = 1.0f;
  Voice nextVoice_ = kNoVoice + 1;
  std::vector<Voice> channelVoices_ = std::vector<Voice>(kChannels, kNoVoice);
  std::map<const AudioClip*, Converted> converted_;
};

}  // namespace rollway
