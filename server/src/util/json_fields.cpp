/*
 * Turns request text into typed values. parseJson yields the document, requireObject narrows it to
 * an object, and the field readers pull members from that object; each failed check throws
 * badRequest(). The optional readers treat an explicit null like a missing member.
 */
#include "util/json_fields.h"

#include <cmath>

#include "util/api_error.h"

namespace tovani {

json::value parseJson(std::string_view text) {
  boost::system::error_code ec;
  json::value value = json::parse(text, ec);
  if (ec) throw badRequest();
  return value;
}

// The reference points into the given value, so the caller must keep that value alive while it
// reads fields.
const json::object& requireObject(const json::value& value) {
  if (!value.is_object()) throw badRequest();
  return value.get_object();
}

std::string requireString(const json::object& object, std::string_view key) {
  const json::value* field = object.if_contains(key);
  if (!field || !field->is_string()) throw badRequest();
  return std::string(field->get_string());
}

std::optional<std::string> optionalString(const json::object& object, std::string_view key) {
  const json::value* field = object.if_contains(key);
  if (!field || field->is_null()) return std::nullopt;
  if (!field->is_string()) throw badRequest();
  return std::string(field->get_string());
}

std::optional<std::int64_t> optionalInteger(const json::object& object, std::string_view key) {
  const json::value* field = object.if_contains(key);
  if (!field || field->is_null()) return std::nullopt;
  if (field->is_int64()) return field->get_int64();
  if (field->is_uint64() && field->get_uint64() <= INT64_MAX) {
    return static_cast<std::int64_t>(field->get_uint64());
  }
  if (field->is_double()) {
    const double number = field->get_double();
    // Doubles hold whole numbers exactly up to 2^53, about 9.007e15, and the bound stays just
    // below that: 3.0 reads as 3, while 3.5 falls through to the throw.
    if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 9e15) {
      return static_cast<std::int64_t>(number);
    }
  }
  throw badRequest();
}

std::string toJsonText(const json::value& value) { return json::serialize(value); }

}  // namespace tovani
