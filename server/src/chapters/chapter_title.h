#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovani {

// Title of a project's next chapter: "第N场" in a script project (one scene per
// chapter), "第N章" otherwise. N is one more than the number of chapters,
// moved on past any title already taken so two chapters never share a name.
std::string nextChapterTitle(std::string_view projectType, const std::vector<std::string>& existingTitles);

}  // namespace tovani
