#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovani {

// A base64 data URL taken apart: "data:image/png;base64,iVBOR…".
struct DataUrl {
  std::string mediaType;    // lower case, parameters removed, e.g. "image/png"
  std::string_view base64;  // points into the parsed text
};

// Only base64 data URLs with a well-formed "type/subtype" are accepted; the
// payload itself is checked while it is decoded.
std::optional<DataUrl> parseDataUrl(std::string_view text);

}  // namespace tovani
