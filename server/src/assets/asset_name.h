#pragma once

#include <string>
#include <string_view>

namespace tovani {

// The name under which generated media appear in the asset library: the kind
// and the start of the prompt, never more than a line's worth.
std::string generatedAssetName(std::string_view kind, std::string_view prompt);

}  // namespace tovani
