#include "host/audio/SdlMixerAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "host/audio/MixerLibrary.h"

namespace rollway {
namespace {

constexpr int kDeviceChannels = 2;
constexpr int kBufferFrames = 1024;

int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string& problem) {
  const MixerLibrary* mixer = MixerLibrary::Get();
  if (mixer == nullptr) {
    problem = "SDL2_mixer cannot be loaded";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    problem = SDL_GetError();
    return nullptr;
  }
  // No changes allowed: SDL converts for the hardware, so clips made at our rate loop
  // sample-exactly in the mixer.
  if (mixer->openAudioDevice(kSampleRate, AUDIO_F32SYS, kDeviceChannels, kBufferFrames, nullptr,
                             0) != 0) {
    problem = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mixer->allocateChannels(kChannels);
  // The mixer marks a paused channel with the SDL_GetTicks() of the pause, so a pause in the
  // first millisecond after SDL starts would read as none.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(*mixer));
}

SdlMixerAudio::~SdlMixerAudio() {
  mixer_.haltChannel(-1);
  for (auto& [clip, converted] : converted_) mixer_.freeChunk(converted.chunk);
  mixer_.closeAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  mixer_.masterVolume(MixerVolume(masterVolume_));
}

AudioSystem::Voice SdlMixerAudio::Play(const AudioClipPtr& clip, float volume, bool loop) {
  Mix_Chunk* chunk = clip ? ChunkOf(clip) : nullptr;
  if (chunk == nullptr) return kNoVoice;
  // A paused channel counts as playing, so a voice that is only paused keeps its channel.
  int channel = 0;
  while (channel < kChannels && mixer_.playing(channel) != 0) ++channel;
  if (channel == kChannels) return kNoVoice;
  // The volume goes first: the mixer may start on the channel as soon as it plays.
  mixer_.volume(channel, MixerVolume(volume));
  if (mixer_.playChannel(channel, chunk, loop ? -1 : 0) < 0) return kNoVoice;
  const Voice voice = nextVoice_++;
  channelVoices_[static_cast<std::size_t>(channel)] = voice;
  return voice;
}

void SdlMixerAudio::Pause(Voice voice) {
  if (const int channel = ChannelOf(voice); channel >= 0) mixer_.pause(channel);
}

void SdlMixerAudio::Resume(Voice voice) {
  if (const int channel = ChannelOf(voice); channel >= 0) mixer_.resume(channel);
}

void SdlMixerAudio::Stop(Voice voice) {
  if (const int channel = ChannelOf(voice); channel >= 0) mixer_.haltChannel(channel);
}

AudioSystem::VoiceState SdlMixerAudio::State(Voice voice) const {
  const int channel = ChannelOf(voice);
  if (channel < 0) return VoiceState::Stopped;
  return mixer_.paused(channel) != 0 ? VoiceState::Paused : VoiceState::Playing;
}

int SdlMixerAudio::ChannelOf(Voice voice) const {
  if (voice == kNoVoice) return -1;
  const auto found = std::ranges::find(channelVoices_, voice);
  if (found == channelVoices_.end()) return -1;
  const int channel = static_cast<int>(found - channelVoices_.begin());
  return mixer_.playing(channel) != 0 ? channel : -1;
}

Mix_Chunk* SdlMixerAudio::ChunkOf(const AudioClipPtr& clip) {
  if (const auto found = converted_.find(clip.get()); found != converted_.end()) {
    return found->second.chunk;
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  mixer_.querySpec(&rate, &format, &channels);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->Channels()),
                        clip->SampleRate(), format, static_cast<Uint8>(channels), rate) < 0) {
    return nullptr;
  }
  const std::vector<float>& samples = clip->Samples();
  const std::size_t bytes = samples.size() * sizeof(float);
  Converted converted{.clip = clip, .data = {}, .chunk = nullptr};
  if (cvt.needed == 0) {
    // Already in the device's format: the chunk reads the clip's own samples, which `clip`
    // keeps alive; the mixer never writes to a chunk.
    converted.chunk =
        mixer_.quickLoadRaw(const_cast<Uint8*>(reinterpret_cast<const Uint8*>(samples.data())),
                            static_cast<Uint32>(bytes));
  } else {
    converted.data.resize(bytes * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(converted.data.data(), samples.data(), bytes);
    cvt.buf = converted.data.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    converted.data.resize(static_cast<std::size_t>(cvt.len_cvt));
    converted.chunk =
        mixer_.quickLoadRaw(converted.data.data(), static_cast<Uint32>(converted.data.size()));
  }
  if (converted.chunk == nullptr) return nullptr;
  return converted_.emplace(clip.get(), std::move(converted)).first->second.chunk;
}

}  // namespace rollway
