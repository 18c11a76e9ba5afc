#pragma once

#include <string>

#include "platform/Component.h"

namespace rollway {

class Image;
class Text;

// Shows the host's notices one at a time on `panel` (a RectTransform with an Image), wrapped to
// its width, each for `showSeconds` of real time (so they also show while the game is paused),
// fading out over the last `fadeSeconds`.
class NoticeView : public Component {
 public:
  Image* panel = nullptr;  // its object is shown and hidden; `label` is on it or below it
  Text* label = nullptr;
  float showSeconds = 2.5f;
  float fadeSeconds = 0.4f;

  // Component
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Show(const std::string& message);
  void SetAlpha(float alpha);

  float panelAlpha_ = 1.0f;
  float shownFor_ = 0.0f;
  bool showing_ = false;
};

}  // namespace rollway
