#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rollway {

// The skin at `index`, or none when the index is outside the list (a stored index from disk
// may be anything).
template <class SkinPtr>
SkinPtr SkinAt(const std::vector<SkinPtr>& skins, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= skins.size()) return nullptr;
  return skins[static_cast<std::size_t>(index)];
}

}  // namespace rollway
