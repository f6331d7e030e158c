#include "assets/media_kind.h"

#include <utility>

namespace tovani {

bool isAssetKind(std::string_view kind) { return kind == "image" || kind == "video" || kind == "audio"; }

bool isMediaType(std::string_view mediaType) {
  const auto slash = mediaType.find('/');
  return slash != std::string_view::npos && slash + 1 < mediaType.size() &&
         isAssetKind(mediaType.substr(0, slash));
}

std::string extensionFor(std::string_view mediaType) {
  static constexpr std::pair<std::string_view, std::string_view> kExtensions[] = {
      {"image/png", ".png"},   {"image/jpeg", ".jpg"}, {"image/jpg", ".jpg"},   {"image/webp", ".webp"},
      {"image/gif", ".gif"},   {"image/avif", ".avif"}, {"video/mp4", ".mp4"},  {"video/webm", ".webm"},
      {"video/quicktime", ".mov"}, {"audio/mpeg", ".mp3"}, {"audio/mp3", ".mp3"}, {"audio/wav", ".wav"},
      {"audio/x-wav", ".wav"}, {"audio/wave", ".wav"}, {"audio/ogg", ".ogg"},  {"audio/mp4", ".m4a"},
      {"audio/x-m4a", ".m4a"}, {"audio/webm", ".webm"},
  };
  for (const auto& [type, extension] : kExtensions) {
    if (type == mediaType) return std::string(extension);
  }
  return ".bin";
}

}  // namespace tovani
