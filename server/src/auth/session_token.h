#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovani {

// 32 random bytes as 64 hex digits; only hashToken() of it is ever stored.
std::string newSessionToken();
std::string hashToken(std::string_view token);

// The token of an "Authorization: Bearer <token>" header, if well formed.
std::optional<std::string> bearerToken(std::string_view authorization);

}  // namespace tovani
