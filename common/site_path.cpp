#include "common/site_path.h"

#include "common/utf8.h"

namespace tovani {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string decodePercentLeniently(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::optional<std::string> lookupSitePath(std::string_view requestPath,
                                          const std::function<bool(const std::string&)>& exists) {
  if (!requestPath.empty() && requestPath.back() == '/') requestPath.remove_suffix(1);
  std::string path = repairUtf8(decodePercentLeniently(requestPath));
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  if (path.empty()) path = "index.html";

  for (const std::string& candidate : {path, path + ".html", path + "/index.html", std::string("index.html")}) {
    if (exists(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace tovani
