#include "platform/Screen.h"

#include <algorithm>

namespace rollway {

float Screen::UiScale() const { return std::min(width / kReference.x, height / kReference.y); }

}  // namespace rollway
