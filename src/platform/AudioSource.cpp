/*
 * Maps a source's playback onto voices of the host's audio system, remembering one main voice with
 * its clip, and the one-shots so that they can be stopped on destruction.
 */
#include "platform/AudioSource.h"

#include "platform/Services.h"

namespace rollway {

AudioSystem& AudioSource::Audio() const { return Services::Require(Host().audio); }

void AudioSource::Play() {
  AudioSystem& audio = Audio();
  // `clip` can be reassigned while the old one sounds, so the voice counts only if it was started
  // from the same clip. A finished voice falls through and starts afresh.
  if (voices_.mainClip == clip) {
    switch (audio.State(voices_.main)) {
      case AudioSystem::VoiceState::Paused:
        audio.Resume(voices_.main);
        return;
      case AudioSystem::VoiceState::Playing:
        return;
      case AudioSystem::VoiceState::Stopped:
        break;
    }
  }
  audio.Stop(voices_.main);
  voices_.mainClip = clip;
  voices_.main = audio.Play(clip, volume, loop);
}

void AudioSource::Pause() { Audio().Pause(voices_.main); }

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot) {
  AudioSystem& audio = Audio();
  // Finished voices are dropped at each new one-shot, which keeps the list from growing for the
  // source's whole life.
  std::erase_if(voices_.oneShots, [&](AudioSystem::Voice voice) {
    return audio.State(voice) == AudioSystem::VoiceState::Stopped;
  });
  const AudioSystem::Voice voice = audio.Play(oneShot, volume, false);
  if (voice != AudioSystem::kNoVoice) voices_.oneShots.push_back(voice);
}

bool AudioSource::IsPlaying() const {
  return Audio().State(voices_.main) == AudioSystem::VoiceState::Playing;
}

void AudioSource::OnDestroy() {
  AudioSystem& audio = Audio();
  audio.Stop(voices_.main);
  for (AudioSystem::Voice voice : voices_.oneShots) audio.Stop(voice);
}

}  // namespace rollway
