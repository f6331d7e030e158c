/*
 * Finds media names in text by scanning for "/media/" and taking the run of name characters behind
 * it, either to swap names through a map or to extract one.
 */
#include "projects/media_rewrite.h"

namespace tovani {
namespace {

constexpr std::string_view kMediaPath = "/media/";

// The same characters isStoredFileName allows; a narrower set here would cut stored names short.
bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
}

std::size_t nameEnd(std::string_view text, std::size_t start) {
  std::size_t end = start;
  while (end < text.size() && isNameChar(text[end])) ++end;
  return end;
}

}  // namespace

std::string rewriteMediaNames(std::string_view text, const std::map<std::string, std::string>& newNames) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (auto at = text.find(kMediaPath); at != std::string_view::npos; at = text.find(kMediaPath, at + 1)) {
    const std::size_t start = at + kMediaPath.size();
    const std::size_t end = nameEnd(text, start);
    const auto found = newNames.find(std::string(text.substr(start, end - start)));
    // Nothing is copied here; the skipped stretch goes out with the next hit or with the tail.
    if (found == newNames.end()) continue;
    // With a.png mapped to b.png, "x/media/a.png!" adds "x/media/", then "b.png"; the "!" follows
    // as the tail.
    out.append(text.substr(copied, start - copied));
    out.append(found->second);
    copied = end;
  }
  out.append(text.substr(copied));
  return out;
}

std::string mediaNameOf(std::string_view url) {
  const auto at = url.rfind(kMediaPath);
  if (at == std::string_view::npos) return "";
  const std::size_t start = at + kMediaPath.size();
  const std::size_t end = nameEnd(url, start);
  // The name must reach the end of the URL, so one with a query gives "".
  return end == url.size() ? std::string(url.substr(start)) : "";
}

}  // namespace tovani
