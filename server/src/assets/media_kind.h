#pragma once

#include <string>
#include <string_view>

namespace tovani {

bool isAssetKind(std::string_view kind);  // "image", "video" or "audio"
// An image asset holds an image/* file, and so on.
bool mediaTypeFitsKind(std::string_view mediaType, std::string_view kind);
// The file name extension under which media of this type are stored and later
// served with the same type; ".bin" for types the service does not know.
std::string extensionFor(std::string_view mediaType);

}  // namespace tovani
