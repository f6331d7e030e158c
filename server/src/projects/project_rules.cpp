/*
 * Checks project names and types, throwing a bad request with a message for the user when one does
 * not pass.
 */
#include "projects/project_rules.h"

#include "projects/project_types.h"
#include "util/api_error.h"
#include "util/text.h"
#include "util/text_limits.h"

namespace tovani {

bool isProjectType(std::string_view type) { return type == kComicDramaProject || isWritingProject(type); }

std::string validProjectName(std::string_view name) {
  const auto trimmed = trim(name);
  if (trimmed.empty()) throw badRequest("项目名称不能为空");
  // Measured after trimming, so blanks around the name do not count towards the limit.
  checkText(trimmed, limits::kProjectName);
  return std::string(trimmed);
}

void requireProjectType(std::string_view type) {
  if (!isProjectType(type)) throw badRequest("项目类型必须是“漫剧”“小说”或“剧本”");
}

}  // namespace tovani
