#pragma once

#include <cstddef>
#include <string>

namespace tovani {

// Cryptographically random values (libsodium). sodium_init() must have run.
std::string randomBytes(std::size_t count);
std::string randomHex(std::size_t byteCount);
// A random (version 4) UUID in its usual lower-case text form.
std::string randomUuid();

std::string toHex(std::string_view bytes);

}  // namespace tovani
