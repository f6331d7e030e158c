#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/percent_encoding.h"

namespace tovani {


struct Target {
  std::string path;  // still percent-encoded, as received
  std::map<std::string, std::string> query;
};

// Splits a request target into path and decoded query parameters; a repeated
// key keeps its first value. Malformed escapes in the query drop that pair.
Target splitTarget(std::string_view target);

}  // namespace tovani
