/*
 * Builds the JSON object for one project by copying fields of its record under the keys clients
 * read.
 */
#include "projects/project_json.h"

namespace tovani {

boost::json::object projectJson(const Project& project) {
  return {{"id", project.id},
          {"name", project.name},
          {"type", project.type},
          {"progress", project.progress},
          {"createdAt", project.createdAt},
          {"updatedAt", project.updatedAt}};
}

}  // namespace tovani
