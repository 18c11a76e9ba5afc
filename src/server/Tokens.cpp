/*
 * Makes random secrets, hashes texts and compares secrets. Random bytes and digests pass through
 * Hex, so they come out as lowercase text of twice their size in bytes.
 */
#include "server/Tokens.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace rollway::server::tokens {
namespace {

constexpr size_t kSelectorLength = 16;

std::string Hex(const unsigned char* data, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(size * 2, '0');
  for (size_t i = 0; i < size; ++i) {
    // The high half of the byte comes first: 0xa5 becomes "a5".
    text[2 * i] = kDigits[data[i] >> 4];
    text[2 * i + 1] = kDigits[data[i] & 15];
  }
  return text;
}

void RandomBytes(unsigned char* data, size_t size) {
  // RAND_bytes returns 1 on success only; throwing keeps a buffer it did not fill from being used
  // as a secret.
  if (RAND_bytes(data, static_cast<int>(size)) != 1) {
    throw std::runtime_error("the system's random generator failed");
  }
}

}  // namespace

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> data(bytes);
  RandomBytes(data.data(), data.size());
  return Hex(data.data(), data.size());
}

std::uint64_t RandomNumber() {
  unsigned char data[sizeof(std::uint64_t)];
  RandomBytes(data, sizeof data);
  std::uint64_t number = 0;
  // The byte order of the machine does not matter here, as every byte is random.
  std::memcpy(&number, data, sizeof number);
  return number;
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return Hex(digest, sizeof digest);
}

std::string Sha1Hex(std::string_view text) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return Hex(digest, sizeof digest);
}

bool SameSecret(std::string_view a, std::string_view b) {
  // The sizes must be compared first, because CRYPTO_memcmp reads the same number of bytes from
  // both.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view Selector(std::string_view tokenHash) {
  // The result is a view into the caller's text and must not outlive it. A shorter hash is
  // returned whole.
  return tokenHash.substr(0, kSelectorLength);
}

}  // namespace rollway::server::tokens
