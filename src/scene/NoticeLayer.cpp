#include "scene/NoticeLayer.h"

#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "presentation/NoticeView.h"

namespace rollway {

void BuildNoticeLayer(Scene& scene) {
  GameObject& layer = scene.CreateObject("Notices");
  layer.AddComponent<RectTransform>().stretch = true;

  GameObject& toast = scene.CreateObject("Toast", &layer);
  auto& layout = toast.AddComponent<RectTransform>();
  // At the foot of the screen, clear of the score, the buttons and the ball.
  layout.anchor = {0.5f, 0.0f};
  layout.offset = {0.0f, 60.0f};  // the foot stays put as the panel grows
  layout.size = {680.0f, 80.0f};
  auto& panel = toast.AddComponent<Image>();
  panel.color = {0.04f, 0.03f, 0.12f, 0.82f};
  panel.raycastTarget = false;
  auto& label = toast.AddComponent<Text>();
  label.fontSize = 28.0f;

  auto& view = layer.AddComponent<NoticeView>();
  view.panel = &panel;
  view.label = &label;
}

}  // namespace rollway
