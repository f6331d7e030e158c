#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/version_store.h"

namespace tovani {

// The chapters a version stands for: its own chapter when it names one, else
// every chapter it holds. Empty when its chapter is missing from it.
std::vector<Chapter> versionChapters(const Version& version, const WritingContent& saved);

// What restoring a version writes back. A version of one chapter brings back
// that chapter's title and text; a version of the whole project brings back
// every chapter it holds, the creative state and the writing structure.
// Chapters written since the version are kept either way.
struct RestorePlan {
  std::vector<Chapter> chapters;
  std::optional<CreativeState> creativeState;
  std::optional<StoredStructure> structure;
};

// Throws ApiError 409 when the version holds nothing to bring back.
RestorePlan planRestore(const Version& version, const WritingContent& saved);

}  // namespace tovani
