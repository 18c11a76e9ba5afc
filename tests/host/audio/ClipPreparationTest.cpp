#include <atomic>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "host/audio/ClipPreparation.h"

namespace rollway {
namespace {

TEST(ClipPreparationTest, EachClipIsMadeOnceWhoeverAsksFirst) {
  std::atomic<int> made{0};
  const auto clip = [&](float value) {
    return std::make_shared<AudioClip>("Loop", 44100, 1, 4, [&made, value] {
      ++made;
      return std::vector<float>(4, value);
    });
  };
  const std::vector<AudioClipPtr> clips = {clip(0.25f), clip(0.5f), nullptr};
  {
    ClipPreparation preparation(clips);
    // The game plays the first loop at once, maybe while its worker is still making it.
    EXPECT_EQ(clips[0]->Samples(), std::vector<float>(4, 0.25f));
  }
  EXPECT_EQ(made, 2) << "the workers made the rest before they ended";
  EXPECT_EQ(clips[1]->Samples(), std::vector<float>(4, 0.5f));
  EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace rollway
