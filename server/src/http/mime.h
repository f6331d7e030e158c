#pragma once

#include <string>
#include <string_view>

namespace tovani {

// Media type for a file name, from its extension (case-insensitive).
std::string mediaTypeFor(std::string_view fileName);

}  // namespace tovani
