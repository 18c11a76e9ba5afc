#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "platform/AudioSystem.h"
#include "platform/Clock.h"

namespace rollway {

// Sounds nothing and keeps the last requests it acted on, with a count of them all, for tests and
// the headless runner: hours of play hold the same few. A voice of a clip that does not loop
// ends once its length of real time has played.
class RecordingAudio final : public AudioSystem {
 public:
  struct Request {
    enum class Kind { MasterVolume, Play, Pause, Resume, Stop };
    Kind kind;
    Voice voice = kNoVoice;
    std::string clip;     // for Play
    float volume = 0.0f;  // for Play and MasterVolume
    bool loop = false;    // for Play
    bool operator==(const Request&) const = default;
  };

  explicit RecordingAudio(const Clock& clock) : clock_(clock) {}

  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return masterVolume_; }
  Voice Play(const AudioClipPtr& clip, float volume, bool loop) override;
  void Pause(Voice voice) override;
  void Resume(Voice voice) override;
  void Stop(Voice voice) override;
  VoiceState State(Voice voice) const override;

  static constexpr std::size_t kKeptRequests = 64;
  // The last kKeptRequests requests, oldest first.
  const std::deque<Request>& Requests() const { return requests_; }
  // Every request so far, those no longer kept included.
  std::uint64_t RequestCount() const { return requestCount_; }

 private:
  struct Sounding {
    AudioClipPtr clip;
    bool loop;
    double playedBefore = 0.0;  // seconds played up to the last pause
    double resumedAt = 0.0;
    bool paused = false;
  };
  void Record(Request request);
  double Played(const Sounding& sounding) const;
  bool Finished(const Sounding& sounding) const;

  const Clock& clock_;
  float masterVolume_ = 1.0f;
  Voice nextVoice_ = kNoVoice + 1;
  std::map<Voice, Sounding> voices_;
  std::deque<Request> requests_;
  std::uint64_t requestCount_ = 0;
};

}  // namespace rollway
