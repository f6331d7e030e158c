#pragma once

#include <string>
#include <string_view>

namespace tovani {

bool isAssetKind(std::string_view kind);  // "image", "video" or "audio"
// An image, video or audio type. Any of them may stand behind any asset kind:
// a media node keeps its kind when the user puts another sort of file in it.
bool isMediaType(std::string_view mediaType);
// The file name extension under which media of this type are stored and later
// served with the same type; ".bin" for types the service does not know.
std::string extensionFor(std::string_view mediaType);

}  // namespace tovani
