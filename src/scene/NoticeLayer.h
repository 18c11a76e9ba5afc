#pragma once

namespace rollway {

class Scene;

// Reference units at the foot of the screen that a notice of up to two lines covers; screens
// that post notices keep their widgets above it.
constexpr float kNoticeRoom = 120.0f;

// The toast that shows the host's notices. Built last, so that it is drawn over every screen.
void BuildNoticeLayer(Scene& scene);

}  // namespace rollway
