#pragma once

namespace rollway {

class Scene;

// Reference units at the foot of the screen that a notice of up to three lines covers (a shared
// picture's place takes three); screens that post notices keep their widgets above it.
constexpr float kNoticeRoom = 150.0f;

// The toast that shows the host's notices. Built last, so that it is drawn over every screen.
void BuildNoticeLayer(Scene& scene);

}  // namespace rollway
