#pragma once

#include "app/context.h"
#include "http/router.h"

namespace tovani {

// POST /ai/writer: the AI co-writer's operations on a novel or script project.
void addWriterRoutes(Router& router, AppContext& context);

}  // namespace tovani
