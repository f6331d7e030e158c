#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovani {

// Strict percent-decoding: a malformed escape refuses the whole text. With
// plusAsSpace, "+" decodes to " " (query strings only).
std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace = false);

// Lenient percent-decoding: a malformed escape stays as written.
std::string decodePercentLeniently(std::string_view text);

}  // namespace tovani
