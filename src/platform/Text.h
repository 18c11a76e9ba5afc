#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

namespace rollway {

enum class TextAlignment { Left, Center, Right };

// A text label drawn over its RectTransform; "\n" breaks lines.
class Text final : public Component {
 public:
  std::string text;
  float fontSize = 48.0f;  // reference units
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace rollway
