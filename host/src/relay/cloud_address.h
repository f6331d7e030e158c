#pragma once

#include <string>
#include <string_view>

namespace tovani {

// "https://cloud.example" -> "https://cloud.example/api/".
std::string cloudApiRoot(std::string_view origin);

// Every leading "/" of `path` is dropped and the rest appended unchanged
// (query included, nothing re-encoded).
std::string cloudAddress(std::string_view apiRoot, std::string_view path);

}  // namespace tovani
