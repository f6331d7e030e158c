#include "common/site_path.h"

#include "common/percent_encoding.h"
#include "common/utf8.h"

namespace tovani {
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
