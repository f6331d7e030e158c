#pragma once

#include <string_view>

namespace tovani {

// The kinds of project, named as pages show and send them. Novels and scripts
// are the writing projects; a script's chapters are its scenes.
inline constexpr std::string_view kComicDramaProject = "漫剧";
inline constexpr std::string_view kNovelProject = "小说";
inline constexpr std::string_view kScriptProject = "剧本";

inline bool isWritingProject(std::string_view type) { return type == kNovelProject || type == kScriptProject; }

}  // namespace tovani
