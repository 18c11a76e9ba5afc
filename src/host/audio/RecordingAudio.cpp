/*
 * Simulates voices against the clock instead of a sound device. Play, Pause and Resume keep each
 * voice's played time, from which State works out whether it has ended, and requests that take
 * effect go into a bounded log. A call that changes nothing, such as pausing a stopped voice, is
 * not logged.
 */
#include "host/audio/RecordingAudio.h"

#include <algorithm>
#include <utility>

namespace rollway {

void RecordingAudio::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  Record({Request::Kind::MasterVolume, kNoVoice, {}, masterVolume_, false});
}

AudioSystem::Voice RecordingAudio::Play(const AudioClipPtr& clip, float volume, bool loop) {
  if (!clip) return kNoVoice;
  // Voices that ran out are only dropped here; until then State reports them as stopped. Looping
  // voices stay until Stop.
  std::erase_if(voices_, [&](const auto& entry) { return Finished(entry.second); });
  const Voice voice = nextVoice_++;
  voices_.emplace(voice, Sounding{.clip = clip, .loop = loop, .resumedAt = clock_.RealTime()});
  Record({Request::Kind::Play, voice, clip->Name(), volume, loop});
  return voice;
}

void RecordingAudio::Pause(Voice voice) {
  if (State(voice) != VoiceState::Playing) return;
  Sounding& sounding = voices_.at(voice);
  // Taken before the paused flag is set, since Played ignores the running time of a paused voice.
  // Started at 10 s and paused at 12 s, it holds 2; resumed at 20 s, it has played 3 by 21 s.
  sounding.playedBefore = Played(sounding);
  sounding.paused = true;
  Record({Request::Kind::Pause, voice, {}, 0.0f, false});
}

void RecordingAudio::Resume(Voice voice) {
  if (State(voice) != VoiceState::Paused) return;
  Sounding& sounding = voices_.at(voice);
  sounding.resumedAt = clock_.RealTime();
  sounding.paused = false;
  Record({Request::Kind::Resume, voice, {}, 0.0f, false});
}

void RecordingAudio::Stop(Voice voice) {
  if (State(voice) == VoiceState::Stopped) return;
  voices_.erase(voice);
  Record({Request::Kind::Stop, voice, {}, 0.0f, false});
}

AudioSystem::VoiceState RecordingAudio::State(Voice voice) const {
  const auto found = voices_.find(voice);
  if (found == voices_.end() || Finished(found->second)) return VoiceState::Stopped;
  return found->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

double RecordingAudio::Played(const Sounding& sounding) const {
  if (sounding.paused) return sounding.playedBefore;
  return sounding.playedBefore + (clock_.RealTime() - sounding.resumedAt);
}

void RecordingAudio::Record(Request request) {
  ++requestCount_;
  requests_.push_back(std::move(request));
  if (requests_.size() > kKeptRequests) requests_.pop_front();
}

bool RecordingAudio::Finished(const Sounding& sounding) const {
  return !sounding.loop && Played(sounding) >= sounding.clip->Length();
}

}  // namespace rollway
