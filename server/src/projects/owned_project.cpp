/*
 * Looks a project up by the caller's user id together with the project id, and throws notFound
 * when the store returns none.
 */
#include "projects/owned_project.h"

#include "util/api_error.h"

namespace tovani {

Project requireOwnProject(Store& store, const Caller& caller, std::string_view projectId) {
  auto project = store.projects.findProject(caller.user.id, projectId);
  if (!project) throw notFound("项目不存在");
  return std::move(*project);
}

}  // namespace tovani
