/*
 * Selects what a version brings back from its stored content: versionChapters picks the chapters,
 * and planRestore adds the project-wide parts.
 */
#include "versions/version_restore.h"

#include <algorithm>

#include "util/api_error.h"

namespace tovani {

std::vector<Chapter> versionChapters(const Version& version, const WritingContent& saved) {
  if (!version.chapterId) return saved.chapters;
  const auto found = std::find_if(saved.chapters.begin(), saved.chapters.end(),
                                  [&](const Chapter& chapter) { return chapter.id == *version.chapterId; });
  if (found == saved.chapters.end()) return {};
  return {*found};
}

RestorePlan planRestore(const Version& version, const WritingContent& saved) {
  RestorePlan plan{versionChapters(version, saved), std::nullopt, std::nullopt};
  // For a single chapter both stay unset, so the restore leaves the project's current creative
  // state and structure alone.
  if (!version.chapterId) {
    plan.creativeState = saved.creativeState;
    plan.structure = saved.structure;
  }
  if (plan.chapters.empty() && !plan.creativeState && !plan.structure) {
    throw ApiError(409, "这个版本没有可恢复的内容");
  }
  return plan;
}

}  // namespace tovani
