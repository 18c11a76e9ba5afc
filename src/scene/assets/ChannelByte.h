#pragma once

#include <algorithm>
#include <cstdint>

namespace rollway {

// A 0..1 colour channel as a byte, rounded half away from zero as std::lround rounds it, but
// inline: the asset makers round every channel of every texel. NaN gives 0, as lround's does.
inline std::uint8_t ChannelByte(float channel) {
  const float scaled = (channel > 0.0f ? std::min(channel, 1.0f) : 0.0f) * 255.0f;
  // The fraction is exact: both numbers share the exponent's range below 256.
  const int whole = static_cast<int>(scaled);
  return static_cast<std::uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

}  // namespace rollway
