/*
 * Encodes bytes through libsodium, with one variant for both the buffer size and the encoding.
 */
#include "support/base64.h"

#include <sodium.h>

namespace tovani::testing {

std::string base64(const std::string& bytes) {
  // The size includes the NUL: 3 bytes give 4 characters plus 1.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

}  // namespace tovani::testing
