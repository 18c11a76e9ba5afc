#include "scene/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/Synth.h"

namespace rollway {
namespace {

using namespace synth;

constexpr float kEffectPeak = 0.6f;

AudioClipPtr MonoClip(const char* name, LoopBuffer& buffer) {
  buffer.Normalize(kEffectPeak);
  return std::make_shared<AudioClip>(name, kSampleRate, 1, buffer.Left());
}

}  // namespace

// A falling minor arpeggio that settles on a long low note: the run is over, gently.
AudioClipPtr MakeGameOverSound() {
  const Wavetable soft{1.0f, 0.0f, 1.0f / 9, 0.0f, 1.0f / 25, 0.0f, 1.0f / 49};
  const Wavetable sine{1.0f};
  LoopBuffer buffer(2.2);
  const Envelope step{.attack = 0.012, .hold = 0.12, .release = 0.3, .decay = 0.6};
  const double notes[] = {76, 72, 69};
  for (int i = 0; i < 3; ++i) {
    buffer.Add(
        soft,
        {.start = 0.2 * i, .frequency = NoteFrequency(notes[i]), .gain = 0.3f, .envelope = step});
  }
  const Envelope last{.attack = 0.02, .hold = 0.5, .release = 0.9, .decay = 1.2};
  buffer.Add(soft, {.start = 0.6, .frequency = NoteFrequency(64), .gain = 0.35f, .envelope = last});
  buffer.Add(sine, {.start = 0.6, .frequency = NoteFrequency(52), .gain = 0.25f, .envelope = last});
  buffer.Lowpass(3000.0);
  return MonoClip("GameOver", buffer);
}

// Two quick bell notes a fourth apart, with a short shimmer above them.
AudioClipPtr MakeStarChime() {
  const Wavetable bell{1.0f, 0.3f, 0.12f, 0.05f};
  const Wavetable sine{1.0f};
  LoopBuffer buffer(0.9);
  const Envelope ring{.attack = 0.002, .release = 0.75, .decay = 0.22};
  const Envelope shimmer{.attack = 0.002, .release = 0.2, .decay = 0.05};
  const double notes[] = {83, 88};
  for (int i = 0; i < 2; ++i) {
    const double frequency = NoteFrequency(notes[i]);
    const double start = 0.08 * i;
    buffer.Add(bell, {.start = start, .frequency = frequency, .gain = 0.4f, .envelope = ring});
    // Bells ring with partials off the harmonic series; this one gives the metal.
    buffer.Add(sine,
               {.start = start, .frequency = frequency * 2.76, .gain = 0.12f, .envelope = shimmer});
  }
  return MonoClip("Star", buffer);
}

// A soft, low knock: a sine falling in pitch with a muffled click on top.
AudioClipPtr MakeHitThump() {
  constexpr double kLength = 0.3;
  LoopBuffer buffer(kLength);
  Noise noise(0x5eed);
  double phase = 0.0;
  float click = 0.0f;
  for (std::size_t i = 0; i < buffer.Frames(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double frequency = 48.0 + 110.0 * std::exp(-t / 0.035);
    phase += frequency / kSampleRate;
    const double body = std::sin(2.0 * std::numbers::pi * phase) * std::exp(-t / 0.08);
    click += 0.15f * (noise.Next() - click);  // low-passed noise
    const double knock = 0.8 * click * std::exp(-t / 0.006);
    const double edges = std::min({1.0, t / 0.002, (kLength - t) / 0.05});
    const auto sample = static_cast<float>((body + knock) * edges);
    buffer.AddFrame(i, sample, sample);
  }
  return MonoClip("Hit", buffer);
}

}  // namespace rollway
