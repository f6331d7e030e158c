/*
 * Picks file extensions and recognises media types by the part before the slash, compared as
 * written: "image/png" passes, "Image/png", "image/" and "text/plain" do not.
 */
#include "assets/media_kind.h"

#include "common/media_types.h"

namespace tovani {

bool isAssetKind(std::string_view kind) { return kind == "image" || kind == "video" || kind == "audio"; }

bool isMediaType(std::string_view mediaType) {
  const auto slash = mediaType.find('/');
  return slash != std::string_view::npos && slash + 1 < mediaType.size() &&
         isAssetKind(mediaType.substr(0, slash));
}

std::string extensionFor(std::string_view mediaType) {
  return std::string(mediaFileExtension(mediaType).value_or(".bin"));
}

}  // namespace tovani
