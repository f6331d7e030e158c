#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tovani {

// Replaces the stored file name in every "/media/<name>" of the text whose name
// is in the map, whatever origin stands in front of it. Names carry 128 random
// bits, so a plain text scan cannot hit anything else.
std::string rewriteMediaNames(std::string_view text, const std::map<std::string, std::string>& newNames);

// The stored file name inside a media URL ("…/media/<name>"), or "" when there is none.
std::string mediaNameOf(std::string_view url);

}  // namespace tovani
