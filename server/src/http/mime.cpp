#include "http/mime.h"

#include <utility>

#include "util/text.h"

namespace tovani {

std::string mediaTypeFor(std::string_view fileName) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".json", "application/json"}, {".map", "application/json"},
      {".svg", "image/svg+xml"}, {".png", "image/png"}, {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"}, {".webp", "image/webp"}, {".gif", "image/gif"},
      {".ico", "image/x-icon"}, {".avif", "image/avif"}, {".glb", "model/gltf-binary"},
      {".gltf", "model/gltf+json"}, {".mp4", "video/mp4"}, {".webm", "video/webm"},
      {".mov", "video/quicktime"}, {".mp3", "audio/mpeg"}, {".wav", "audio/wav"},
      {".ogg", "audio/ogg"}, {".m4a", "audio/mp4"}, {".woff", "font/woff"},
      {".woff2", "font/woff2"}, {".ttf", "font/ttf"}, {".otf", "font/otf"},
      {".wasm", "application/wasm"}, {".txt", "text/plain; charset=utf-8"},
  };
  const auto dot = fileName.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string extension = asciiLower(fileName.substr(dot));
    for (const auto& [suffix, type] : kTypes) {
      if (extension == suffix) return std::string(type);
    }
  }
  return "application/octet-stream";
}

}  // namespace tovani
