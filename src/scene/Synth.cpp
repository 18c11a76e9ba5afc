/*
 * Mixes synthesised sounds into a stereo buffer that is treated as a loop. A Wavetable holds one
 * cycle of a timbre, an Envelope shapes a note's loudness, and LoopBuffer adds the result to what
 * it already holds. Tones wrap at the end, drones fit whole cycles, and the echo and low-pass
 * carry over the join, so that the last frame leads into the first. Echo, filter and Normalize
 * work on the mix as it stands, so call them after adding the sounds they should affect.
 */
#include "scene/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rollway::synth {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// A smooth 0..1 step with flat ends, so no shape starts or stops with a jump in slope.
double SmoothStep(double x) {
  // The clamp lets callers pass times outside the ramp: anything before it gives 0, anything after
  // it 1.
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

// Envelopes and swells move at this control rate, in straight lines between their points.
constexpr std::size_t kControlFrames = 32;

struct PanGains {
  float left;
  float right;
};

// Constant power: the middle is as loud as either side.
PanGains Pan(float pan) {
  // Maps -1..1 to a quarter turn: -1 gives gains 1 and 0, and the middle gives about 0.707 each,
  // whose squares add up to 1.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
  return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

}  // namespace

// MIDI note numbers: 69 is 440 Hz, and 12 more double it, so 81 is 880 Hz.
double NoteFrequency(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

Wavetable::Wavetable(std::initializer_list<float> harmonics) {
  // Fills one point past the cycle, equal to the first, so that At can read index + 1 without
  // wrapping.
  for (std::size_t i = 0; i <= kSize; ++i) {
    const double phase = static_cast<double>(i) / kSize;
    double value = 0.0;
    int harmonic = 1;
    for (float amplitude : harmonics) value += amplitude * std::sin(kTau * harmonic++ * phase);
    table_[i] = static_cast<float>(value);
  }
}

// Blends the two nearest points. The phase must be at least 0 and below 1, which the callers keep
// by wrapping it.
float Wavetable::At(double phase) const {
  const double position = phase * kSize;
  const auto index = static_cast<std::size_t>(position);
  const auto fraction = static_cast<float>(position - static_cast<double>(index));
  return table_[index] + fraction * (table_[index + 1] - table_[index]);
}

LoopBuffer::LoopBuffer(double seconds) : left_(FramesFor(seconds)), right_(left_.size()) {}

std::size_t LoopBuffer::FramesFor(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// Attack and release are divisors and must be above 0. With attack 0.02, hold 0.5 and release 0.9,
// the fall starts at 0.52 s and reaches silence at 1.42 s; decay acts from the very start.
double Envelope::Level(double t) const {
  const double rise = SmoothStep(t / attack);
  const double fall = 1.0 - SmoothStep((t - attack - hold) / release);
  return rise * fall * (decay > 0.0 ? std::exp(-t / decay) : 1.0);
}

void LoopBuffer::Add(const Wavetable& table, const Tone& tone) {
  const Envelope& shape = tone.envelope;
  const auto length = static_cast<std::size_t>(shape.Length() * kSampleRate);
  const double dt = 1.0 / kSampleRate;
  const double step = tone.frequency * dt;
  const auto [leftGain, rightGain] = Pan(tone.pan);

  // Signed, because a negative start keeps its sign through %: in 100 frames, frame -10 becomes
  // (-10 + 100) % 100 = 90.
  const auto frames = static_cast<long>(Frames());
  // A start before 0 lands near the end: the note rings over the join into the loop.
  auto at =
      static_cast<std::size_t>((std::lround(tone.start * kSampleRate) % frames + frames) % frames);
  double phase = 0.0;
  for (std::size_t begin = 0; begin < length; begin += kControlFrames) {
    const std::size_t end = std::min(begin + kControlFrames, length);
    // Computed afresh for each block, so rounding in the slope cannot build up over a long note.
    auto level = static_cast<float>(tone.gain * shape.Level(static_cast<double>(begin) * dt));
    const auto target = static_cast<float>(tone.gain * shape.Level(static_cast<double>(end) * dt));
    const float slope = (target - level) / static_cast<float>(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
      const float sample = level * table.At(phase);
      left_[at] += sample * leftGain;
      right_[at] += sample * rightGain;
      level += slope;
      phase += step;
      // One subtraction is enough while the frequency stays below the sample rate.
      if (phase >= 1.0) phase -= 1.0;
      if (++at == Frames()) at = 0;
    }
  }
}

void LoopBuffer::AddDrone(const Wavetable& table, double frequency, float gain, float pan,
                          int swellCycles, double swellPhase) {
  // Bends the pitch to a whole number of cycles so the loop closes without a click: 55.04 Hz over
  // 10 s is 550.4 cycles, played as 550, or 55 Hz.
  const double cycles = std::max(1.0, std::round(frequency * Seconds()));
  const double step = cycles / static_cast<double>(Frames());
  const double swellStep = kTau * swellCycles / static_cast<double>(Frames());
  // Between 0.4 and 1: the drone breathes but never drops out.
  const auto swell = [&](std::size_t frame) {
    return static_cast<float>(
        gain * (0.7 + 0.3 * std::sin(swellStep * static_cast<double>(frame) + swellPhase)));
  };
  const auto [leftGain, rightGain] = Pan(pan);
  double phase = 0.0;
  for (std::size_t begin = 0; begin < Frames(); begin += kControlFrames) {
    const std::size_t end = std::min(begin + kControlFrames, Frames());
    float level = swell(begin);
    const float slope = (swell(end) - level) / static_cast<float>(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
      const float sample = level * table.At(phase);
      left_[i] += sample * leftGain;
      right_[i] += sample * rightGain;
      level += slope;
      phase += step;
      if (phase >= 1.0) phase -= 1.0;
    }
  }
}

void LoopBuffer::PingPongEcho(double delay, float mix, float feedback) {
  const std::size_t frames = Frames();
  // A lag of 0 or of the whole buffer would read the frame being written; the clamp needs at least
  // two frames.
  const auto lag =
      std::clamp<std::size_t>(static_cast<std::size_t>(delay * kSampleRate), 1, frames - 1);
  std::vector<float> echoLeft(frames);
  std::vector<float> echoRight(frames);
  // Round twice: the second round hears the echoes that the first sent over the join.
  for (int round = 0; round < 2; ++round) {
    std::size_t from = frames - lag;
    for (std::size_t i = 0; i < frames; ++i) {
      const float dry = 0.5f * (left_[from] + right_[from]);
      // Only the left takes the dry sound, and each side feeds the other: a click comes back left
      // at mix, right at mix * feedback, then left at mix * feedback squared.
      echoLeft[i] = mix * dry + feedback * echoRight[from];
      echoRight[i] = feedback * echoLeft[from];
      if (++from == frames) from = 0;
    }
  }
  for (std::size_t i = 0; i < frames; ++i) {
    left_[i] += echoLeft[i];
    right_[i] += echoRight[i];
  }
}

void LoopBuffer::Lowpass(double cutoff) {
  const auto alpha = static_cast<float>(1.0 - std::exp(-kTau * cutoff / kSampleRate));
  for (std::vector<float>* channel : {&left_, &right_}) {
    std::vector<float>& x = *channel;
    // Settle the filter on the loop's last frames without writing, so its state at the join is
    // the one a repeating loop has; it forgets its start long before that.
    constexpr std::size_t kSettleFrames = 4096;
    float state = 0.0f;
    for (std::size_t i = x.size() - std::min(x.size(), kSettleFrames); i < x.size(); ++i) {
      state += alpha * (x[i] - state);
    }
    // Stores the updated state over the sample just read, so filtering in place is sound.
    for (float& sample : x) sample = state += alpha * (sample - state);
  }
}

void LoopBuffer::Normalize(float peak) {
  float loudest = 0.0f;
  for (const auto* channel : {&left_, &right_}) {
    for (float sample : *channel) loudest = std::max(loudest, std::abs(sample));
  }
  // Silence has no peak to scale and would divide by 0.
  if (loudest == 0.0f) return;
  // One scale for both channels keeps their balance: a loudest sample of 1.5 and a peak of 0.6
  // give 0.4.
  const float scale = peak / loudest;
  for (auto* channel : {&left_, &right_}) {
    for (float& sample : *channel) sample *= scale;
  }
}

std::vector<float> LoopBuffer::Interleaved() const {
  std::vector<float> samples(2 * Frames());
  for (std::size_t i = 0; i < Frames(); ++i) {
    samples[2 * i] = left_[i];
    samples[2 * i + 1] = right_[i];
  }
  return samples;
}

// An xorshift step: a state of 0 would stay 0 for good, so the seed must not be 0.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

}  // namespace rollway::synth
