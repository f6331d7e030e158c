#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "storage/records.h"

namespace tovani {

// Projects are only ever reached through their owner: another user's id
// behaves exactly like an unknown one.
class ProjectStore {
 public:
  virtual ~ProjectStore() = default;

  virtual std::vector<Project> listProjects(std::string_view ownerId) = 0;
  virtual Project createProject(std::string_view ownerId, const NewProject& project) = 0;
  virtual std::optional<Project> findProject(std::string_view ownerId, std::string_view projectId) = 0;
};

}  // namespace tovani
