#pragma once

#include <string>

#include "app/context.h"

namespace tovani {

// Works one claimed generation task to its end, writing each step to the
// database so that the pages see progress and a restart, or another instance,
// can pick the task up again.
void runGenerationTask(AppContext& context, const GenerationTask& claimed);

}  // namespace tovani
