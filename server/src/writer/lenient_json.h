#pragma once

#include <boost/json.hpp>
#include <optional>
#include <string_view>

namespace tovani {

// The JSON object in a model's answer, which may wrap it in a code fence or
// in sentences before and after. Tries each "{" in turn with the "}" that
// balances it; nullopt when no object can be read.
std::optional<boost::json::object> extractJsonObject(std::string_view answer);

// A model's prose answer without a surrounding code fence, trimmed.
std::string plainAnswer(std::string_view answer);

}  // namespace tovani
