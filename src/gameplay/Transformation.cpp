/*
 * Interpolates local position and scale by the elapsed share of a leg, exchanging the ends when it
 * is over.
 */
#include "gameplay/Transformation.h"

#include <utility>

#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/MathUtil.h"
#include "platform/Random.h"

namespace rollway {

void Transformation::OnFirstFrame() {
  if (randomStartPos) timePassed_ = Rng().Range(0.0f, time);
}

void Transformation::OnFrame() {
  if (timePassed_ >= time) {
    // The excess is dropped: with a time of 1, reaching 1.02 restarts at 0, not 0.02.
    timePassed_ = 0.0f;
    std::swap(startPos, endPos);
    std::swap(scaleStart, scaleEnd);
  }
  const float t = timePassed_ / time;
  // Two zero ends leave the position alone; the scale below follows the same rule.
  if (!IsApproximatelyZero(startPos) || !IsApproximatelyZero(endPos)) {
    Object().SetLocalPosition(Lerp(startPos, endPos, t));
  }
  if (!IsApproximatelyZero(scaleStart) || !IsApproximatelyZero(scaleEnd)) {
    Object().SetLocalScale(Lerp(scaleStart, scaleEnd, t));
  }
  timePassed_ += Time().DeltaTime();
}

}  // namespace rollway
