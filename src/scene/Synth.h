#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// The small synthesiser that makes the game's sounds in code.
namespace rollway::synth {

constexpr int kSampleRate = 44100;

// The frequency of a MIDI note number: 69 is A4 at 440 Hz.
double NoteFrequency(double note);

// One cycle of a tone from the amplitudes of its harmonics (the fundamental first), read with
// linear interpolation.
class Wavetable {
 public:
  explicit Wavetable(std::initializer_list<float> harmonics);
  // `phase` in cycles, 0 <= phase < 1.
  float At(double phase) const;

 private:
  static constexpr std::size_t kSize = 2048;
  std::array<float, kSize + 1> table_{};
};

// Raised-ends shape of a note: it rises over `attack`, holds, and falls to silence over
// `release`, while decaying with time constant `decay` (0: no decay). Starts and ends at 0.
struct Envelope {
  double attack = 0.005;
  double hold = 0.0;
  double release = 0.1;
  double decay = 0.0;

  double Length() const { return attack + hold + release; }
  double Level(double t) const;
};

struct Tone {
  double start = 0.0;  // seconds; in a loop, before 0 wraps to its end
  double frequency = 440.0;
  float gain = 0.1f;
  float pan = 0.0f;  // -1 left .. 1 right
  Envelope envelope;
};

// A stereo buffer of a fixed number of frames. What is written past its end wraps round to its
// start, so a note ringing over the end of a loop goes on in its first bars, exactly as it does
// when the loop repeats: the loop joins without a click.
class LoopBuffer {
 public:
  explicit LoopBuffer(double seconds);
  static std::size_t FramesFor(double seconds);

  std::size_t Frames() const { return left_.size(); }
  double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }

  void Add(const Wavetable& table, const Tone& tone);
  void AddFrame(std::size_t frame, float left, float right) {
    left_[frame] += left;
    right_[frame] += right;
  }
  // A tone sounding through the whole loop, swelling `swellCycles` times. Its frequency is
  // rounded to whole cycles per loop, so its phase joins up too.
  void AddDrone(const Wavetable& table, double frequency, float gain, float pan, int swellCycles,
                double swellPhase);
  // An echo that bounces between the sides, `mix` loud at first, each bounce `feedback` of the
  // one before.
  void PingPongEcho(double delay, float mix, float feedback);
  // Softens the highs above `cutoff` Hz (one pole).
  void Lowpass(double cutoff);
  // Scales the loudest sample to `peak`.
  void Normalize(float peak);

  std::vector<float> Interleaved() const;
  const std::vector<float>& Left() const { return left_; }

 private:
  std::vector<float> left_;
  std::vector<float> right_;
};

// A reproducible noise source, -1..1.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next();

 private:
  std::uint32_t state_;
};

}  // namespace rollway::synth
