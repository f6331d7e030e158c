#pragma once

#include <string>

namespace tovani::testing {

// Standard base64 with padding, from libsodium: independent of the service's
// own codec, so tests check it rather than repeat it.
std::string base64(const std::string& bytes);

}  // namespace tovani::testing
