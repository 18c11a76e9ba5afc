/*
 * Composes three looping stereo pieces in code, with no recorded audio. Each piece function fills
 * a LoopBuffer with notes or drones, then applies an echo and a lowpass; LazyLoop wraps that
 * function in a clip, which sets the peak level and interleaves the channels when it renders. A
 * piece's length constant sizes both its clip and its buffer, so the two must keep using the same
 * one. Pitches are numbered in semitones, and fractions detune them.
 */
#include "scene/AmbientMusic.h"

#include <array>
#include <functional>
#include <numbers>

#include "scene/Synth.h"

namespace rollway {
namespace {

using namespace synth;

// Quiet enough to leave room for the effects on top of it.
constexpr float kMusicPeak = 0.45f;
constexpr double kPi = std::numbers::pi;

AudioClipPtr LazyLoop(const char* name, double seconds, std::function<LoopBuffer()> render) {
  return std::make_shared<AudioClip>(name, kSampleRate, 2, LoopBuffer::FramesFor(seconds),
                                     [render = std::move(render)] {
                                       // Rendering sits inside the callback, so building the clip
                                       // costs only the frame count. Since the peak is set at the
                                       // end, the gains inside a piece matter relative to each
                                       // other.
                                       LoopBuffer music = render();
                                       music.Normalize(kMusicPeak);
                                       return music.Interleaved();
                                     });
}

// Four slow chords of D major, each swelling into the next, with a few high bells.
constexpr double kDawnLength = 24.0;
LoopBuffer Dawn() {
  constexpr double kChord = kDawnLength / 4;
  struct Chord {
    double bass;
    std::array<double, 4> tones;
  };
  const Chord chords[] = {
      {38, {57, 61, 64, 66}},  // Dmaj9
      {35, {57, 61, 62, 66}},  // Bm9
      {43, {54, 57, 59, 62}},  // Gmaj9
      {45, {52, 57, 59, 64}},  // Asus2
  };
  const double bells[] = {81, 0, 78, 76, 0, 74, 78, 0, 83, 0, 81, 78, 0, 76, 74, 0};  // 0: rest

  const Wavetable pad{1.0f, 0.45f, 0.25f, 0.14f, 0.08f, 0.045f, 0.025f, 0.014f};
  const Wavetable round{1.0f, 0.25f};
  const Wavetable bell{1.0f, 0.3f, 0.12f, 0.05f};
  LoopBuffer music(kDawnLength);
  // Longer than a chord: each one fades out under the next.
  const Envelope swell{.attack = 2.0, .hold = 3.5, .release = 3.0};
  for (int c = 0; c < 4; ++c) {
    // Chords enter half a second early, so the first starts at -0.5, before the loop's zero. Its
    // swell lasts 8.5 s and ends at 8.0, while the next chord enters at 5.5, which leaves 2.5 s of
    // overlap.
    const double start = c * kChord - 0.5;
    for (double note : chords[c].tones) {
      // Two voices a few cents apart, one on each side: a slow, wide chorus.
      for (float side : {-1.0f, 1.0f}) {
        music.Add(pad, {.start = start,
                        .frequency = NoteFrequency(note + 0.06 * side),
                        .gain = 0.05f,
                        .pan = 0.5f * side,
                        .envelope = swell});
      }
    }
    music.Add(round, {.start = start,
                      .frequency = NoteFrequency(chords[c].bass),
                      .gain = 0.14f,
                      .envelope = swell});
  }
  const Envelope ring{.attack = 0.003, .release = 2.5, .decay = 0.6};
  for (std::size_t i = 0; i < std::size(bells); ++i) {
    if (bells[i] == 0) continue;
    // Sixteen slots of 1.5 s fill the 24 s loop exactly; changing the number of bells means
    // changing this step. Rests keep their slot, so the side depends on position and not on the
    // notes heard.
    music.Add(bell, {.start = 1.5 * static_cast<double>(i),
                     .frequency = NoteFrequency(bells[i]),
                     .gain = 0.035f,
                     .pan = i % 2 == 0 ? -0.6f : 0.6f,
                     .envelope = ring});
  }
  // The echo time is half a bell slot, which places the first repeat between two bells.
  music.PingPongEcho(0.75, 0.45f, 0.4f);
  music.Lowpass(5000.0);
  return music;
}

// A plucked A-minor arpeggio at 96 beats a minute over a soft, syncopated bass.
constexpr double kEighth = 60.0 / 96.0 / 2.0;
constexpr int kStepsPerChord = 16;
// Four chords of 16 eighths at 0.3125 s make 20 s, a whole number of steps, so the loop restarts
// on the beat.
constexpr double kDriftLength = 4 * kStepsPerChord * kEighth;
LoopBuffer Drift() {
  struct Chord {
    double bass;
    std::array<double, 5> tones;
  };
  const Chord chords[] = {
      {45, {69, 72, 76, 79, 81}},  // Am7
      {41, {65, 69, 72, 76, 77}},  // Fmaj7
      {48, {67, 72, 76, 79, 84}},  // C
      {43, {67, 71, 74, 79, 83}},  // G
  };
  // Each entry indexes the chord's five tones and must stay between -1 and 4. Over Am7, step 0
  // plays tone 69 and step 1 plays 76.
  const int pattern[kStepsPerChord] = {0, 2, 1, 3, 2,  -1, 4, 2,
                                       0, 2, 1, 3, -1, 3,  2, 1};  // -1: rest
  // Counted in eighths: the bass sounds 0, 1.875 and 3.125 s into each chord.
  const int bassSteps[] = {0, 6, 10};

  const Wavetable pluck{1.0f, 0.35f, 0.12f, 0.04f};
  const Wavetable sine{1.0f};
  const Wavetable round{1.0f, 0.25f};
  const Wavetable pad{1.0f, 0.45f, 0.25f, 0.14f, 0.08f};
  LoopBuffer music(kDriftLength);
  const Envelope body{.attack = 0.003, .release = 1.2, .decay = 0.35};
  const Envelope tine{.attack = 0.001, .release = 0.1, .decay = 0.02};
  const Envelope thud{.attack = 0.01, .release = 0.9, .decay = 0.4};
  const Envelope bed{.attack = 1.0, .hold = 3.0, .release = 2.0};
  for (int c = 0; c < 4; ++c) {
    const double chordStart = c * kStepsPerChord * kEighth;
    for (int step = 0; step < kStepsPerChord; ++step) {
      if (pattern[step] < 0) continue;
      const double start = chordStart + step * kEighth;
      const double frequency = NoteFrequency(chords[c].tones[pattern[step]]);
      const float pan = step % 2 == 0 ? -0.35f : 0.35f;
      const float accent = step % 4 == 0 ? 0.14f : 0.11f;
      music.Add(
          pluck,
          {.start = start, .frequency = frequency, .gain = accent, .pan = pan, .envelope = body});
      // The metal tine's first overtone is far off the harmonic series.
      music.Add(sine, {.start = start,
                       .frequency = frequency * 6.3,
                       .gain = 0.03f,
                       .pan = pan,
                       .envelope = tine});
    }
    for (int step : bassSteps) {
      music.Add(round, {.start = chordStart + step * kEighth,
                        .frequency = NoteFrequency(chords[c].bass),
                        .gain = 0.22f,
                        .envelope = thud});
    }
    // An octave above the bass and the fifth over it: 57 and 64 for a bass of 45. With no third in
    // the pad, it suits minor and major chords alike. Starting early with a 6 s envelope, it
    // overlaps the next chord's pad by a second.
    for (double interval : {12.0, 19.0}) {
      music.Add(pad, {.start = chordStart - 0.5,
                      .frequency = NoteFrequency(chords[c].bass + interval),
                      .gain = 0.025f,
                      .envelope = bed});
    }
  }
  // One and a half eighths, about 0.47 s, so the first repeat falls between steps.
  music.PingPongEcho(3 * kEighth / 2, 0.35f, 0.3f);
  music.Lowpass(6000.0);
  return music;
}

// A dark E drone that breathes slowly, with glassy bells far off in a long echo.
constexpr double kDeepLength = 32.0;
LoopBuffer Deep() {
  const double bells[] = {76, 71, 79, 74, 83, 78, 76, 71};
  const Wavetable dark{1.0f, 0.5f, 0.2f, 0.1f, 0.05f};
  const Wavetable hollow{1.0f, 0.0f, 0.3f, 0.0f, 0.12f};
  const Wavetable glass{1.0f, 0.0f, 0.15f, 0.0f, 0.05f};
  const Wavetable sine{1.0f};
  LoopBuffer music(kDeepLength);
  // The first two drones are the same low E, 8 cents apart and on opposite sides, which makes them
  // beat slowly against each other. The other two add the fifth and the octave.
  music.AddDrone(dark, NoteFrequency(40), 0.16f, -0.3f, 1, 0.0);
  music.AddDrone(dark, NoteFrequency(40.08), 0.16f, 0.3f, 1, kPi);
  music.AddDrone(dark, NoteFrequency(47), 0.08f, 0.0f, 2, kPi / 2);
  music.AddDrone(hollow, NoteFrequency(52), 0.05f, 0.2f, 1, 3 * kPi / 2);
  const Envelope ring{.attack = 0.004, .release = 3.5, .decay = 1.0};
  const Envelope shimmer{.attack = 0.002, .release = 0.6, .decay = 0.15};
  for (std::size_t i = 0; i < std::size(bells); ++i) {
    // The eight bells come 4 s apart, from 1 s to 29 s; the divisor has to match their number.
    const double start = 1.0 + kDeepLength / 8 * static_cast<double>(i);
    const double frequency = NoteFrequency(bells[i]);
    const float pan = i % 2 == 0 ? -0.5f : 0.5f;
    music.Add(
        glass,
        {.start = start, .frequency = frequency, .gain = 0.05f, .pan = pan, .envelope = ring});
    // A faint overtone at 2.76 times the pitch, far from any whole multiple, gives the glassy
    // strike and fades well before the bell itself.
    music.Add(sine, {.start = start,
                     .frequency = frequency * 2.76,
                     .gain = 0.012f,
                     .pan = pan,
                     .envelope = shimmer});
  }
  music.PingPongEcho(1.0, 0.5f, 0.45f);
  music.Lowpass(2500.0);
  return music;
}

}  // namespace

std::vector<AudioClipPtr> MakeAmbientMusic() {
  return {LazyLoop("Dawn", kDawnLength, Dawn), LazyLoop("Drift", kDriftLength, Drift),
          LazyLoop("Deep", kDeepLength, Deep)};
}

}  // namespace rollway
