/*
 * Compares BoxTriggerAlgorithm::Measure() with fixed expectations and with Bullet's own box-box
 * detector. Measure() may answer Apart, Overlapping or Unsure, and the last is right whenever the
 * boxes are not lined up or just touch. The first test pins down when it answers; the second runs
 * many random pairs through both and demands agreement wherever the verdict is not Unsure.
 * BulletsAnswer() supplies the reference by collecting contact distances in a Distances object.
 */
#include <cmath>
#include <random>
#include <vector>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "host/physics/BoxTriggerAlgorithm.h"

namespace rollway {
namespace {

using Verdict = BoxTriggerAlgorithm::Verdict;

// The distances of the contact points Bullet's own box-box test finds.
class Distances final : public btDiscreteCollisionDetectorInterface::Result {
 public:
  std::vector<btScalar> found;

  // The interface requires these two; a single pair of boxes has no shape parts to tell apart.
  void setShapeIdentifiersA(int, int) override {}
  void setShapeIdentifiersB(int, int) override {}
  // The distance is signed in Bullet: negative means the boxes reach into each other.
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    found.push_back(depth);
  }
};

std::vector<btScalar> BulletsAnswer(const btBoxShape& a, const btTransform& placeA,
                                    const btBoxShape& b, const btTransform& placeB) {
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = placeA;
  input.m_transformB = placeB;
  Distances distances;
  btBoxBoxDetector(&a, &b).getClosestPoints(input, distances, nullptr);
  return distances.found;
}

btTransform At(btVector3 origin, btQuaternion turn = btQuaternion::getIdentity()) {
  return btTransform(turn, origin);
}

TEST(BoxTriggerAlgorithmTest, AnswersOnlyForLinedUpBoxesClearOfTouching) {
  const btBoxShape unit(btVector3(0.5f, 0.5f, 0.5f));
  const btBoxShape slab(btVector3(100.0f, 100.0f, 1.0f));
  // A quarter turn about y lays the slab's thin z side along x and keeps its faces parallel to the
  // axes, so the boxes still count as lined up.
  const btQuaternion quarter(btVector3(0.0f, 1.0f, 0.0f), SIMD_HALF_PI);
  const btQuaternion slanted(btVector3(0.0f, 1.0f, 0.0f), 0.5f);
  struct Case {
    const char* name;
    const btBoxShape& b;
    btTransform placeB;
    Verdict verdict;
  };
  // The first box spans -0.5 to 0.5 on each axis. A unit box at x 2 starts at 1.5, a clear gap of
  // 1; at x 1 it starts at exactly 0.5, where rounding could tip the answer either way.
  const Case cases[] = {
      {"a unit apart along x", unit, At({2.0f, 0.0f, 0.0f}), Verdict::Apart},
      {"half inside", unit, At({0.5f, 0.0f, 0.0f}), Verdict::Overlapping},
      {"deep in a slab, turned a quarter", slab, At({0.0f, 20.0f, 0.0f}, quarter),
       Verdict::Overlapping},
      {"faces touching", unit, At({1.0f, 0.0f, 0.0f}), Verdict::Unsure},
      {"turned a little", unit, At({0.5f, 0.0f, 0.0f}, slanted), Verdict::Unsure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BoxTriggerAlgorithm::Measure(unit, At({0.0f, 0.0f, 0.0f}), c.b, c.placeB).verdict,
              c.verdict);
  }
}

// Wherever the measure answers, Bullet's box-box test, which it stands in for, answers the same:
// no contact point for boxes apart, and a point at distance 0 or less for overlapping ones.
TEST(BoxTriggerAlgorithmTest, AgreesWithBulletsBoxBoxTestWhereverItAnswers) {
  // A fixed seed repeats the same pairs on each run, so a reported case number can be found again.
  std::mt19937 random(24);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // The random number is an exponent, which spreads the sizes evenly over the scales: 0 gives
  // 0.05, 0.5 about 2.2 and 1 gives 100. Thin boxes therefore come up as often as huge ones.
  const auto extent = [&] { return 0.05f * std::pow(2000.0f, unit(random)); };  // 0.05 to 100
  const btQuaternion quarters[] = {
      btQuaternion::getIdentity(),
      btQuaternion(btVector3(0.0f, 1.0f, 0.0f), SIMD_HALF_PI),
      btQuaternion(btVector3(1.0f, 0.0f, 0.0f), SIMD_PI),
      btQuaternion(btVector3(0.0f, 0.0f, 1.0f), -SIMD_HALF_PI),
  };
  int apart = 0;
  int overlapping = 0;
  for (int i = 0; i < 20'000; ++i) {
    const btBoxShape a(btVector3(extent(), extent(), extent()));
    const btBoxShape b(btVector3(extent(), extent(), extent()));
    // Taken before the quarter turns, which swap extents between axes, so it only roughly marks
    // the touching distance. Offsets run from -1.2 to 1.2 times this, enough to land on both sides
    // of it.
    const btVector3 reach = a.getHalfExtentsWithMargin() + b.getHalfExtentsWithMargin();
    // Around the distance where they would touch, and far along the track.
    const btVector3 offset(reach.x() * (unit(random) * 2.4f - 1.2f),
                           reach.y() * (unit(random) * 2.4f - 1.2f),
                           reach.z() * (unit(random) * 2.4f - 1.2f));
    // Added to both boxes, so it leaves their relation alone but makes the coordinates large,
    // which costs float precision.
    const btVector3 along(0.0f, 0.0f, 1000.0f * unit(random));
    const btTransform placeA = At(along, quarters[i % 4]);
    // Dividing by 4 first makes this index change once per four cases, so 16 cases in a row pair
    // each turn with each other: case 6 uses turn 2 for a and turn 1 for b.
    const btTransform placeB = At(along + offset, quarters[(i / 4) % 4]);
    const auto measured = BoxTriggerAlgorithm::Measure(a, placeA, b, placeB);
    const std::vector<btScalar> bullet = BulletsAnswer(a, placeA, b, placeB);
    if (measured.verdict == Verdict::Apart) {
      ++apart;
      EXPECT_TRUE(bullet.empty()) << "case " << i;
    } else if (measured.verdict == Verdict::Overlapping) {
      ++overlapping;
      // Fatal, since the next line reads the smallest element and an empty list has none.
      ASSERT_FALSE(bullet.empty()) << "case " << i;
      EXPECT_LE(*std::min_element(bullet.begin(), bullet.end()), 0.0f) << "case " << i;
      EXPECT_GT(measured.depth, 0.0f);
    }
  }
  // Unsure pairs pass through unchecked, so without these two limits a Measure() that answered
  // nothing would pass the test.
  EXPECT_GT(apart, 1000);
  EXPECT_GT(overlapping, 1000);
}

}  // namespace
}  // namespace rollway
