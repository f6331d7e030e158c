#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovani {

inline constexpr std::size_t kMinPasswordLength = 8;

// E-mails are unique regardless of case and surrounding blanks.
std::string emailKey(std::string_view email);

// Each returns the Chinese message to show, or nullopt when acceptable.
std::optional<std::string> checkEmail(std::string_view trimmedEmail);
std::optional<std::string> checkPassword(std::string_view password);
std::optional<std::string> checkName(std::string_view trimmedName);

// The display name when registration leaves the nickname empty.
std::string defaultNameFor(std::string_view trimmedEmail);

}  // namespace tovani
