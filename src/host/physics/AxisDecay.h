#pragma once

#include <cmath>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "platform/Vector3.h"

namespace rollway {

// How much of a speed a drag leaves after one step, along each axis: exp(-rate * dt). Rates and
// steps rarely change, so the last answer is kept and given again while both are the same.
class AxisDecay {
 public:
  const btVector3& Over(Vector3 rate, float dt) {
    if (!(rate == rate_) || dt != dt_) {
      rate_ = rate;
      dt_ = dt;
      factors_ = btVector3(std::exp(-rate.x * dt), std::exp(-rate.y * dt), std::exp(-rate.z * dt));
    }
    return factors_;
  }

 private:
  Vector3 rate_;
  float dt_ = std::numeric_limits<float>::quiet_NaN();  // nothing worked out yet
  btVector3 factors_{1.0f, 1.0f, 1.0f};
};

}  // namespace rollway
