#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/asset_store.h"
#include "storage/records.h"
#include "storage/version_store.h"

namespace tovani {

// Everything kept for one project, as written to and read from a project file.
struct ProjectArchive {
  NewProject project;
  WritingContent writing;
  std::optional<std::string> canvas;
  std::vector<Version> versions;
  std::vector<Asset> assets;
};

class ArchiveStore {
 public:
  virtual ~ArchiveStore() = default;

  // Read in one transaction, so the parts belong together.
  virtual ProjectArchive readArchive(std::string_view projectId) = 0;
  // Creates the project of the owner with every part in one transaction; the
  // records arrive with their new ids and project id already set.
  virtual Project importArchive(std::string_view ownerId, std::string_view projectId,
                                const ProjectArchive& archive) = 0;
};

}  // namespace tovani
