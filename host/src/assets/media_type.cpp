/*
 * Labels a file by its extension, or by its leading bytes when the extension is not in the shared
 * table.
 */
#include "assets/media_type.h"

#include <algorithm>
#include <cctype>

#include "common/media_types.h"

namespace tovani {
namespace {

std::string_view sniff(std::string_view contents) {
  const auto start = contents.find_first_not_of(" \t\r\n");
  // Blank contents must give an empty head, since substr throws for a position past the end.
  // Sixteen characters cover the 14 of "<!doctype html".
  std::string head(contents.substr(start == std::string_view::npos ? contents.size() : start, 16));
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  if (head.starts_with("<!doctype html") || head.starts_with("<html")) return "text/html";
  if (contents.starts_with("glTF")) return "model/gltf-binary";
  if (contents.starts_with("\x89PNG")) return "image/png";
  if (contents.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
  return "application/octet-stream";
}

}  // namespace

std::string mediaTypeFor(std::string_view path, std::string_view contents) {
  return std::string(mediaTypeOfName(path).value_or(sniff(contents)));
}

}  // namespace tovani
