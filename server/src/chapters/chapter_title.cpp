/*
 * Numbers a new chapter from the count of existing titles, stepping past those in use.
 */
#include "chapters/chapter_title.h"

#include <algorithm>

#include "projects/project_types.h"

namespace tovani {

std::string nextChapterTitle(std::string_view projectType, const std::vector<std::string>& existingTitles) {
  const std::string unit = projectType == kScriptProject ? "场" : "章";
  auto titleFor = [&unit](std::size_t number) { return "第" + std::to_string(number) + unit; };
  // With 第1章 and 第3章 present the count gives 3, which is taken, so the result is 第4章; the gap at 2
  // is not filled.
  std::size_t number = existingTitles.size() + 1;
  while (std::find(existingTitles.begin(), existingTitles.end(), titleFor(number)) != existingTitles.end()) ++number;
  return titleFor(number);
}

}  // namespace tovani
