#pragma once

#include <ostream>
#include <span>
#include <string>

namespace rollway {

// `rollway [OPTION...]`: scene 0 in a window, played with touch, the mouse, the keyboard or a
// gamepad; F12 saves a dated screenshot into the data folder. Returns the exit status: 0
// closed, 1 no window or data folder, 2 bad option.
int RunWindowed(std::span<const std::string> args, std::ostream& errors);

}  // namespace rollway
