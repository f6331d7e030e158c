/*
 * Turns a request path into a bare file name, or nothing, by cutting the prefix, decoding the rest
 * and checking the result against a fixed character set.
 */
#include "media/media_name.h"

#include "http/url.h"
#include "util/text.h"

namespace tovani {

bool isStoredFileName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '.' || name.back() == '.') return false;
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                         c == '_' || c == '.';
    if (!allowed) return false;
  }
  return name.find("..") == std::string_view::npos;
}

std::optional<std::string> mediaFileName(std::string_view encodedPath) {
  constexpr std::string_view kPrefix = "/media/";
  if (!startsWith(encodedPath, kPrefix)) return std::nullopt;
  // Decoding comes before the check, so an encoded slash ("%2F") is seen as a slash and refused.
  auto name = percentDecode(encodedPath.substr(kPrefix.size()));
  if (!name || !isStoredFileName(*name)) return std::nullopt;
  return name;
}

}  // namespace tovani
