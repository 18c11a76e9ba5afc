#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rollway::server {

// Secrets and their hashes, through libcrypto.
namespace tokens {

// `bytes` random bytes from the system's generator, as lowercase hex.
std::string RandomHex(size_t bytes);
std::uint64_t RandomNumber();
// SHA-256 as lowercase hex.
std::string Sha256Hex(std::string_view text);
// SHA-1 as lowercase hex: what Redis names a script by, not for secrets.
std::string Sha1Hex(std::string_view text);
// Equal texts, in a time that depends only on their lengths.
bool SameSecret(std::string_view a, std::string_view b);
// The part of a token's hash that finds its record; the whole hash is then compared.
std::string_view Selector(std::string_view tokenHash);

}  // namespace tokens
}  // namespace rollway::server
