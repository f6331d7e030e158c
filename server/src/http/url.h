#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tovani {

// Percent-decoding that refuses malformed escapes instead of guessing.
// With plusAsSpace, "+" decodes to " " (query strings only).
std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace = false);

struct Target {
  std::string path;  // still percent-encoded, as received
  std::map<std::string, std::string> query;
};

// Splits a request target into path and decoded query parameters; a repeated
// key keeps its first value. Malformed escapes in the query drop that pair.
Target splitTarget(std::string_view target);

}  // namespace tovani
