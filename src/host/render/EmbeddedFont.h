#pragma once

#include <span>

namespace rollway {

// The UI font's TrueType bytes, embedded in the binary at build time.
std::span<const unsigned char> EmbeddedFont();

}  // namespace rollway
