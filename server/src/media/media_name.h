#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovani {

// The stored file a /media/ request path names, or nothing when the path does
// not name one plain file of the media folder: after percent-decoding only
// letters, digits, "-", "_" and inner dots are allowed, so "..", slashes,
// backslashes, absolute paths and hidden files can never reach the disk.
std::optional<std::string> mediaFileName(std::string_view encodedPath);

}  // namespace tovani
