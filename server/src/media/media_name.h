#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovani {

// Whether a name can be one stored file of the media folder: letters, digits,
// "-", "_" and inner dots only, so "..", slashes, backslashes, absolute paths
// and hidden files can never reach the disk.
bool isStoredFileName(std::string_view name);

// The stored file a /media/ request path names (after percent-decoding), or
// nothing when it does not name one by the rule above.
std::optional<std::string> mediaFileName(std::string_view encodedPath);

}  // namespace tovani
