#pragma once

#include <cstdint>
#include <string_view>

namespace rollway::server {

inline constexpr int kClusterSlots = 16384;

// The cluster slot of a key: CRC16 (XMODEM) of the key, or of its hash tag, the text between the
// first '{' and the first '}' after it when that text is not empty.
int HashSlot(std::string_view key);

// CRC16/XMODEM (polynomial 0x1021, initial value 0), the checksum that slots are taken from.
std::uint16_t Crc16(std::string_view bytes);

}  // namespace rollway::server
