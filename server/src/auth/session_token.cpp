/*
 * Makes session tokens, turns them into the digest used for storage, and reads them from an
 * Authorization header.
 */
#include "auth/session_token.h"

#include <sodium.h>

#include "util/random.h"
#include "util/text.h"

namespace tovani {

std::string newSessionToken() { return randomHex(32); }

std::string hashToken(std::string_view token) {
  unsigned char digest[crypto_generichash_BYTES];
  // No key and no salt go in, so a token gives the same digest each time and can be found by it.
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return toHex(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::optional<std::string> bearerToken(std::string_view authorization) {
  authorization = trim(authorization);
  constexpr std::string_view kScheme = "bearer ";
  // The header is already trimmed, so a bare "Bearer " is down to six characters, under the
  // scheme's seven, and gives nullopt.
  if (authorization.size() <= kScheme.size() ||
      asciiLower(authorization.substr(0, kScheme.size())) != kScheme) {
    return std::nullopt;
  }
  const std::string_view token = trim(authorization.substr(kScheme.size()));
  if (token.empty()) return std::nullopt;
  return std::string(token);
}

}  // namespace tovani
