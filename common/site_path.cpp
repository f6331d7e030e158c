#include "common/site_path.h"

#include "common/percent_encoding.h"
#include "common/utf8.h"

namespace tovani {
namespace {

// Folders that hold only built files. A miss there is a missing script, style
// sheet or model, and answering it with the main page would hand HTML with
// 200 to a loader that expects something else.
bool isFileFolder(const std::string& path) {
  return path.starts_with("assets/") || path.starts_with("director/");
}

}  // namespace

std::optional<std::string> lookupSitePath(std::string_view requestPath,
                                          const std::function<bool(const std::string&)>& exists) {
  if (!requestPath.empty() && requestPath.back() == '/') requestPath.remove_suffix(1);
  std::string path = repairUtf8(decodePercentLeniently(requestPath));
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  if (path.empty()) path = "index.html";

  for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
    if (exists(candidate)) return candidate;
  }
  if (isFileFolder(path) || !exists("index.html")) return std::nullopt;
  return "index.html";
}

}  // namespace tovani
