/*
 * Holds two audio backends to one contract and then checks what is special to each. The typed
 * tests run once on RecordingAudio, whose clock the test advances, and once on SdlMixerAudio over
 * SDL's dummy driver, where time passes by sleeping. Both are reached through Audio() and
 * LetTimePass(), so a test body needs no knowledge of which one it has. The later tests measure
 * the samples SDL's disk driver writes and the bounded request history of the recording.
 */
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "host/audio/RecordingAudio.h"
#include "host/audio/SdlMixerAudio.h"

namespace rollway {
namespace {

using State = AudioSystem::VoiceState;

// A 441 Hz sine with peak 0.5. Each frame's value is inserted once per channel, which gives
// interleaved samples: a stereo tone has twice as many samples as a mono one of the same length,
// with both sides equal.
AudioClipPtr Tone(double seconds, int channels = 1) {
  constexpr int kRate = SdlMixerAudio::kSampleRate;
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> samples;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    samples.insert(samples.end(), static_cast<std::size_t>(channels),
                   0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 441.0 * t)));
  }
  return std::make_shared<AudioClip>("Tone", kRate, channels, std::move(samples));
}

// The recording backend on a clock that the test turns.
struct Recording {
  // Declared before the audio, which is constructed with it; members are built in this order.
  Clock clock;
  RecordingAudio audio{clock};
  Recording() { clock.BeginFrame(0.0f); }
  AudioSystem& Audio() { return audio; }
  void LetTimePass(float seconds) { clock.BeginFrame(seconds); }
};

// SDL2_mixer on SDL's silent dummy driver, which consumes audio in real time.
struct Mixer {
  std::unique_ptr<SdlMixerAudio> audio;
  Mixer() {
    // Has to be set before Open() starts SDL's audio. The last argument overwrites an earlier
    // value, which matters because RecordedLevel() sets the same variable to another driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string problem;
    audio = SdlMixerAudio::Open(problem);
    if (!audio) ADD_FAILURE() << "no dummy audio: " << problem;
  }
  AudioSystem& Audio() { return *audio; }
  void LetTimePass(float seconds) {
    std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
  }
};

// gtest makes a new fixture for each test, so each one starts with a fresh backend and no voices
// left over.
template <class Backend>
class AudioBackendTest : public ::testing::Test {
 protected:
  Backend backend_;
};

using Backends = ::testing::Types<Recording, Mixer>;
struct BackendNames {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, Recording> ? "Recording" : "SdlMixer";
  }
};
TYPED_TEST_SUITE(AudioBackendTest, Backends, BackendNames);

TYPED_TEST(AudioBackendTest, VoiceGoesThroughPauseResumeAndStop) {
  AudioSystem& audio = this->backend_.Audio();
  const auto voice = audio.Play(Tone(2.0), 1.0f, false);
  ASSERT_NE(voice, AudioSystem::kNoVoice);
  EXPECT_EQ(audio.State(voice), State::Playing);
  audio.Pause(voice);
  EXPECT_EQ(audio.State(voice), State::Paused);
  audio.Resume(voice);
  EXPECT_EQ(audio.State(voice), State::Playing);
  audio.Stop(voice);
  EXPECT_EQ(audio.State(voice), State::Stopped);
  audio.Resume(voice);
  EXPECT_EQ(audio.State(voice), State::Stopped) << "a stopped voice stays stopped";
}

TYPED_TEST(AudioBackendTest, NothingToPlayGivesNoVoiceAndNoVoiceIsHarmless) {
  AudioSystem& audio = this->backend_.Audio();
  EXPECT_EQ(audio.Play(nullptr, 1.0f, true), AudioSystem::kNoVoice);
  audio.Pause(AudioSystem::kNoVoice);
  audio.Resume(AudioSystem::kNoVoice);
  audio.Stop(AudioSystem::kNoVoice);
  EXPECT_EQ(audio.State(AudioSystem::kNoVoice), State::Stopped);
}

TYPED_TEST(AudioBackendTest, OneShotsEndLoopsGoOnAndAFinishedVoiceControlsNothing) {
  AudioSystem& audio = this->backend_.Audio();
  const auto once = audio.Play(Tone(0.02), 1.0f, false);
  const auto looping = audio.Play(Tone(0.02), 1.0f, true);
  // Fifteen times the length of the 0.02 s clip, which leaves ample room for a real device that
  // consumes audio in blocks.
  this->backend_.LetTimePass(0.3f);
  EXPECT_EQ(audio.State(once), State::Stopped);
  EXPECT_EQ(audio.State(looping), State::Playing);

  // The finished voice's channel goes to the next sound, which the old id must not touch.
  const auto next = audio.Play(Tone(2.0), 1.0f, false);
  audio.Stop(once);
  audio.Pause(once);
  EXPECT_EQ(audio.State(next), State::Playing);
}

TYPED_TEST(AudioBackendTest, PausedVoicesKeepTheirPlaceWhileOthersPlay) {
  AudioSystem& audio = this->backend_.Audio();
  const auto paused = audio.Play(Tone(0.05), 1.0f, false);
  audio.Pause(paused);
  // Together with the paused voice these take up kChannels voices, so the paused one must hold its
  // place while the rest are in use. Their 1 s clips outlast the wait, and the wait is four times
  // the paused clip's 0.05 s.
  for (int i = 0; i < SdlMixerAudio::kChannels - 1; ++i) audio.Play(Tone(1.0), 1.0f, false);
  this->backend_.LetTimePass(0.2f);
  EXPECT_EQ(audio.State(paused), State::Paused) << "a pause does not let the clip run out";
  audio.Resume(paused);
  EXPECT_EQ(audio.State(paused), State::Playing);
}

// Root mean square of what SDL's disk driver wrote for `clip` looping at `masterVolume`.
double RecordedLevel(const AudioClipPtr& clip, float masterVolume) {
  // The process id keeps test processes that run at the same time from writing to one file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("rollway-audio-" + std::to_string(getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    // The mixer lives inside this block, so it is destroyed before the file is read.
    std::string problem;
    auto audio = SdlMixerAudio::Open(problem);
    if (!audio) {
      ADD_FAILURE() << "no disk audio: " << problem;
      // A level below zero fails each of the caller's comparisons as well.
      return -1.0;
    }
    audio->SetMasterVolume(masterVolume);
    audio->Play(clip, 1.0f, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<float> written;
  // Reads raw floats, so the device has to write that format. An incomplete sample at the end
  // fails the read and ends the loop.
  for (float sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) {
    written.push_back(sample);
  }
  std::filesystem::remove(file);
  EXPECT_GT(written.size(), 4096u) << "the device ran for a while";
  double sum = 0.0;
  for (float sample : written) sum += static_cast<double>(sample) * sample;
  // An empty recording would otherwise divide by zero.
  return written.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(written.size()));
}

TEST(SdlMixerAudioTest, TheMasterVolumeScalesWhatTheDeviceWrites) {
  // A 0.5 sine has an RMS of 0.35; the device's buffers before the first sound pull it down.
  const AudioClipPtr stereo = Tone(0.1, 2);  // the device's own format, played as it is
  const AudioClipPtr mono = Tone(0.1, 1);    // converted
  // Silence lowers the RMS by the square root of the sounding share. From 0.35, the limit of 0.2
  // still passes with about a third of the recording sounding.
  EXPECT_GT(RecordedLevel(stereo, 1.0f), 0.2);
  EXPECT_GT(RecordedLevel(mono, 1.0f), 0.2);
  // Exact equality is meant: one sample other than zero would raise the level.
  EXPECT_EQ(RecordedLevel(stereo, 0.0f), 0.0);
}

// A run of hours asks for sounds without end: the recording holds the last few and a count.
TEST(RecordingAudioTest, KeepsACountAndTheLastFewRequests) {
  Clock clock;
  clock.BeginFrame(0.0f);
  RecordingAudio audio(clock);
  const AudioClipPtr clip = Tone(0.1, 1);
  constexpr int kPlays = 1000;
  // Each turn makes two requests, a play and a stop, hence the 2 * kPlays below. The last stop
  // names the thousandth voice.
  for (int i = 0; i < kPlays; ++i) audio.Stop(audio.Play(clip, 1.0f, true));
  EXPECT_EQ(audio.RequestCount(), 2u * kPlays);
  ASSERT_EQ(audio.Requests().size(), RecordingAudio::kKeptRequests);
  EXPECT_EQ(audio.Requests().back().kind, RecordingAudio::Request::Kind::Stop);
  EXPECT_EQ(audio.Requests().back().voice, kPlays) << "the newest is kept";
}

}  // namespace
}  // namespace rollway
