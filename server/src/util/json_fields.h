#pragma once

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tovani {

namespace json = boost::json;

// Reading request bodies: anything that is not the expected shape becomes a
// 400 ApiError, so handlers never see half-valid input.
json::value parseJson(std::string_view text);
const json::object& requireObject(const json::value& value);
std::string requireString(const json::object& object, std::string_view key);
std::optional<std::string> optionalString(const json::object& object, std::string_view key);
std::optional<std::int64_t> optionalInteger(const json::object& object, std::string_view key);

// Plain serialization; kept here so callers need not know Boost.JSON's spelling.
std::string toJsonText(const json::value& value);

}  // namespace tovani
