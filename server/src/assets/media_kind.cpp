#include "assets/media_kind.h"

#include "common/media_types.h"
#include "util/text.h"

namespace tovani {

bool isAssetKind(std::string_view kind) { return kind == "image" || kind == "video" || kind == "audio"; }

bool mediaTypeFitsKind(std::string_view mediaType, std::string_view kind) {
  return isAssetKind(kind) && startsWith(mediaType, std::string(kind) + "/");
}

std::string extensionFor(std::string_view mediaType) {
  return std::string(mediaFileExtension(mediaType).value_or(".bin"));
}

}  // namespace tovani
