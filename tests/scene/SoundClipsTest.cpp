#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "scene/SoundClips.h"

namespace rollway {
namespace {

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

// How far a sample is off the straight line through its neighbours; frames wrap round. Smooth
// music keeps it small, a click makes it as big as the jump.
float Bend(const AudioClip& clip, std::size_t frame, int channel) {
  const auto& samples = clip.Samples();
  const std::size_t frames = clip.FrameCount();
  const auto at = [&](std::size_t f) {
    return samples[(f % frames) * static_cast<std::size_t>(clip.Channels()) +
                   static_cast<std::size_t>(channel)];
  };
  return std::abs(at(frame + frames - 1) - 2.0f * at(frame) + at(frame + 1));
}

void ExpectAudibleWithoutClipping(const AudioClip& clip) {
  const auto& samples = clip.Samples();
  ASSERT_EQ(samples.size(), clip.FrameCount() * static_cast<std::size_t>(clip.Channels()));
  ASSERT_TRUE(std::ranges::all_of(samples, [](float s) { return std::isfinite(s); }));
  EXPECT_GT(Peak(samples), 0.1f);
  EXPECT_LE(Peak(samples), 0.7f) << "leaves headroom for sounds on top";
}

TEST(SoundClipsTest, EffectsAreShortGentleAndStartAndEndInSilence) {
  const SoundClips& clips = GameSoundClips();
  for (const AudioClipPtr& clip : {clips.gameOver, clips.star, clips.hit}) {
    SCOPED_TRACE(clip->Name());
    ExpectAudibleWithoutClipping(*clip);
    EXPECT_LT(clip->Length(), 3.0);
    const auto& samples = clip->Samples();
    EXPECT_LT(std::abs(samples.front()), 0.01f);
    EXPECT_LT(std::abs(samples.back()), 0.01f);
  }
}

TEST(SoundClipsTest, AmbientLoopsAreDistinctStereoAndJoinWithoutAClick) {
  const SoundClips& clips = GameSoundClips();
  ASSERT_GE(clips.ambient.size(), 3u);
  std::set<std::string> names;
  for (const AudioClipPtr& clip : clips.ambient) {
    SCOPED_TRACE(clip->Name());
    names.insert(clip->Name());
    ExpectAudibleWithoutClipping(*clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_GE(clip->Length(), 15.0) << "long enough not to tire in a few minutes";
    for (int channel = 0; channel < 2; ++channel) {
      // At the join, the last frame and the first bend no more than the music does within
      // itself almost everywhere: a cut-off tail or a phase jump would stand out.
      std::vector<float> bends;
      for (std::size_t frame = 1; frame + 1 < clip->FrameCount(); ++frame) {
        bends.push_back(Bend(*clip, frame, channel));
      }
      const auto rare = bends.begin() + static_cast<std::ptrdiff_t>(bends.size() * 999 / 1000);
      std::nth_element(bends.begin(), rare, bends.end());
      EXPECT_LE(Bend(*clip, clip->FrameCount() - 1, channel), *rare) << "channel " << channel;
      EXPECT_LE(Bend(*clip, 0, channel), *rare) << "channel " << channel;
    }
  }
  EXPECT_EQ(names.size(), clips.ambient.size());
}

}  // namespace
}  // namespace rollway
