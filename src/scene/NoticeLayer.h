#pragma once

namespace rollway {

class Scene;

// The toast that shows the host's notices. Built last, so that it is drawn over every screen.
void BuildNoticeLayer(Scene& scene);

}  // namespace rollway
