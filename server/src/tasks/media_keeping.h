#pragma once

#include <string>
#include <string_view>

#include "tasks/tasks_context.h"
#include "storage/task_store.h"

namespace tovani {

struct KeptMedia {
  std::string assetId;
  std::string url;  // where the pages load it from
};

// Stores a generated file as an asset of the task's project, or of its owner
// when the task has no project.
KeptMedia keepGeneratedMedia(TasksContext& context, const GenerationTask& task, std::string_view kind,
                             std::string_view mediaType, const std::string& bytes);

}  // namespace tovani
