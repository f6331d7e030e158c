#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/chapter_store.h"
#include "storage/writing_store.h"

namespace tovani {

// The writing of a project at one moment: what a version keeps.
struct WritingContent {
  std::vector<Chapter> chapters;
  std::optional<CreativeState> creativeState;
  std::optional<StoredStructure> structure;
};

struct Version {
  std::string id;
  std::string projectId;
  std::optional<std::string> chapterId;
  std::string label;
  std::string source;
  std::string snapshot;  // JSON text
  std::string createdAt;
};

class VersionStore {
 public:
  virtual ~VersionStore() = default;

  // Read in one transaction, so chapters, state and structure belong together.
  virtual WritingContent readWritingContent(std::string_view projectId) = 0;
  // Stores the version as given (id and time included).
  virtual void addVersion(const Version& version) = 0;
  // The project's versions, newest first.
  virtual std::vector<Version> listVersions(std::string_view projectId) = 0;
  virtual std::optional<Version> findVersion(std::string_view projectId, std::string_view versionId) = 0;
};

}  // namespace tovani
