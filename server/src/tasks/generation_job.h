#pragma once

#include <string>

#include "app/context.h"

namespace tovani {

// Works one generation task to its end, writing each step to the database so
// that the pages see progress and a restart can pick the task up again.
void runGenerationTask(AppContext& context, const std::string& taskId);

}  // namespace tovani
