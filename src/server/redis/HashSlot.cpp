/*
 * Maps a key to its slot with a byte-wise CRC whose table is computed at compile time.
 */
#include "server/redis/HashSlot.h"

#include <array>

namespace rollway::server {
namespace {

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned crc = byte << 8;
    // Byte 1 starts as 0x0100, reaches 0x8000 after seven shifts, and the eighth folds in the
    // polynomial: entry 1 is 0x1021 once the cast drops the higher bits.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
    table[byte] = static_cast<std::uint16_t>(crc);
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::uint16_t Crc16(std::string_view bytes) {
  std::uint16_t crc = 0;
  for (unsigned char c : bytes) {
    crc = static_cast<std::uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ c) & 0xff]);
  }
  return crc;
}

int HashSlot(std::string_view key) {
  const auto open = key.find('{');
  if (open != std::string_view::npos) {
    const auto close = key.find('}', open + 1);
    // "{u1}.a" hashes just "u1", while "a{}b" is hashed whole.
    if (close != std::string_view::npos && close > open + 1) {
      key = key.substr(open + 1, close - open - 1);
    }
  }
  // The mask equals a modulo because the slot count is a power of two.
  return Crc16(key) & (kClusterSlots - 1);
}

}  // namespace rollway::server
