#include "assets/media_type.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace tovani {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kByExtension{{
    {"html", "text/html"},       {"htm", "text/html"},
    {"js", "text/javascript"},   {"mjs", "text/javascript"},
    {"css", "text/css"},         {"json", "application/json"},
    {"map", "application/json"}, {"glb", "model/gltf-binary"},
    {"gltf", "model/gltf+json"}, {"png", "image/png"},
    {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},
    {"webp", "image/webp"},      {"gif", "image/gif"},
    {"svg", "image/svg+xml"},    {"ico", "image/x-icon"},
    {"woff2", "font/woff2"},     {"woff", "font/woff"},
    {"ttf", "font/ttf"},         {"wasm", "application/wasm"},
    {"txt", "text/plain"},       {"hdr", "image/vnd.radiance"},
}};

std::string lowerExtension(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string extension(path.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

std::string_view sniff(std::string_view contents) {
  const auto start = contents.find_first_not_of(" \t\r\n");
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
  const std::string extension = lowerExtension(path);
  for (const auto& [known, type] : kByExtension) {
    if (extension == known) return std::string(type);
  }
  return std::string(sniff(contents));
}

}  // namespace tovani
