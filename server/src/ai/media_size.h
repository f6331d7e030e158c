#pragma once

#include <string>
#include <string_view>

namespace tovani {

// The pixel size ("WxH") asked of the provider for a picture ratio such as
// "16:9". Images keep the short side at 1024 and snap to multiples of 64;
// videos use the usual sizes of their ratio. A ratio that cannot be read
// gives a square.
std::string imageSizeForRatio(std::string_view ratio);
std::string videoSizeForRatio(std::string_view ratio);

}  // namespace tovani
