#include "common/media_types.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tovani {
namespace {

struct Entry {
  std::string_view extension;
  std::string_view type;
  // Pictures, videos and sound that the service keeps as uploaded media
  // files. Types a browser would run as a document (HTML, SVG) never are.
  bool mediaFile = false;
};

// For a type listed more than once, the first entry gives its stored extension.
constexpr Entry kTable[] = {
    {".html", "text/html"},
    {".htm", "text/html"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".txt", "text/plain"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".wasm", "application/wasm"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".hdr", "image/vnd.radiance"},
    {".glb", "model/gltf-binary"},
    {".gltf", "model/gltf+json"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".png", "image/png", true},
    {".jpg", "image/jpeg", true},
    {".jpeg", "image/jpeg", true},
    {".webp", "image/webp", true},
    {".gif", "image/gif", true},
    {".avif", "image/avif", true},
    {".mp4", "video/mp4", true},
    {".webm", "video/webm", true},
    {".mov", "video/quicktime", true},
    {".mp3", "audio/mpeg", true},
    {".wav", "audio/wav", true},
    {".ogg", "audio/ogg", true},
    {".m4a", "audio/mp4", true},
};

// Other names that uploads and providers use for types of the table.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"image/jpg", "image/jpeg"}, {"audio/mp3", "audio/mpeg"}, {"audio/x-wav", "audio/wav"},
    {"audio/wave", "audio/wav"}, {"audio/x-m4a", "audio/mp4"}, {"audio/webm", "video/webm"},
};

std::string lowerExtension(std::string_view fileName) {
  const auto slash = fileName.rfind('/');
  const auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string extension(fileName.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

std::optional<std::string_view> mediaTypeOfName(std::string_view fileName) {
  const std::string extension = lowerExtension(fileName);
  for (const Entry& entry : kTable) {
    if (entry.extension == extension) return entry.type;
  }
  return std::nullopt;
}

bool isTextMediaType(std::string_view mediaType) {
  return mediaType.starts_with("text/");
}

std::optional<std::string_view> mediaFileExtension(std::string_view mediaType) {
  for (const auto& [alias, type] : kAliases) {
    if (alias == mediaType) mediaType = type;
  }
  for (const Entry& entry : kTable) {
    if (entry.mediaFile && entry.type == mediaType) return entry.extension;
  }
  return std::nullopt;
}

}  // namespace tovani
