/*
 * Splits a base64 data URL into media type and payload through a chain of checks, each giving
 * nullopt on a mismatch. The header is lower-cased before the type is checked, and isTokenChar()
 * relies on that: it accepts no capitals.
 */
#include "assets/data_url.h"

#include "util/text.h"

namespace tovani {
namespace {

bool isTokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == '_';
}

bool isMediaType(std::string_view type) {
  const auto slash = type.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == type.size()) return false;
  for (std::size_t i = 0; i < type.size(); ++i) {
    if (i != slash && !isTokenChar(type[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<DataUrl> parseDataUrl(std::string_view text) {
  if (asciiLower(text.substr(0, 5)) != "data:") return std::nullopt;
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  // The text starts with "data:" by now, so the comma sits at 5 or later and the subtraction
  // cannot wrap.
  const std::string header = asciiLower(text.substr(5, comma - 5));
  constexpr std::string_view kBase64 = ";base64";
  if (header.size() < kBase64.size() || header.compare(header.size() - kBase64.size(), kBase64.size(), kBase64) != 0) {
    return std::nullopt;
  }
  // "image/png;name=a;base64" gives "image/png"; the suffix check above guarantees a ';'.
  const std::string_view type = std::string_view(header).substr(0, header.find(';'));
  if (!isMediaType(type)) return std::nullopt;
  return DataUrl{std::string(type), text.substr(comma + 1)};
}

}  // namespace tovani
