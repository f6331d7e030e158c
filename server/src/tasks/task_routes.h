#pragma once

#include "tasks/tasks_context.h"
#include "http/router.h"

namespace tovani {

// POST /ai/image, POST /ai/video, GET /tasks, GET /tasks/{id}/refresh, DELETE /tasks/{id}.
void addTaskRoutes(Router& router, TasksContext& context);

}  // namespace tovani
