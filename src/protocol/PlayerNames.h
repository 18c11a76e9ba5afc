#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rollway::protocol {

// Names are drawn, never typed: an adjective, an animal and two digits ("Brisk Otter 42"), so
// nothing a player writes ever reaches a board.
std::string DrawPlayerName(std::uint64_t random);
bool IsPlayerName(std::string_view name);

}  // namespace rollway::protocol
