#pragma once

#include <string>

namespace rollway {

// `rollway --help`: both modes, every option and script command, one line each, and the keys.
std::string UsageText();

}  // namespace rollway
