#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovani {

inline constexpr int kExportFormatVersion = 2;
inline constexpr const char* kExportFormatName = "tovani-project";

bool isProjectType(std::string_view type);
// Trimmed name, or throws ApiError 400 with the reason.
std::string validProjectName(std::string_view name);
void requireProjectType(std::string_view type);

}  // namespace tovani
