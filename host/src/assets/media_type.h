#pragma once

#include <string>
#include <string_view>

namespace tovani {

// Media type of an embedded file: from its extension, else from its first
// bytes, else "application/octet-stream".
std::string mediaTypeFor(std::string_view path, std::string_view contents);

}  // namespace tovani
