#pragma once

#include <string>
#include <vector>

namespace tovani {

// A user's model lists are kept as JSON arrays of names, in one column each.
std::string modelListText(const std::vector<std::string>& models);
// Anything that is not such an array reads as no models.
std::vector<std::string> modelListFrom(const std::string& text);

}  // namespace tovani
