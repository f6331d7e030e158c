/*
 * Draws random bytes from libsodium and spells them as lower-case hex or as a UUID.
 */
#include "util/random.h"

#include <sodium.h>

namespace tovani {

std::string randomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  randombytes_buf(bytes.data(), bytes.size());
  return bytes;
}

std::string toHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // Unsigned, because a signed char holding 0x80 or more would give a negative index.
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 0x0f]);
  }
  return hex;
}

std::string randomHex(std::size_t byteCount) { return toHex(randomBytes(byteCount)); }

std::string randomUuid() {
  std::string bytes = randomBytes(16);
  // Sets the version nibble to 4 and, on the next line, the variant bits to 10: 0xab becomes 0x4b
  // there and 0xff becomes 0xbf.
  bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
  const std::string hex = toHex(bytes);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20);
}

}  // namespace tovani
