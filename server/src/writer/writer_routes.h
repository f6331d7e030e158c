#pragma once

#include "ai/provider_access.h"
#include "http/router.h"

namespace tovani {

// POST /ai/writer: the AI co-writer's operations on a novel or script project.
void addWriterRoutes(Router& router, AiContext& context);

}  // namespace tovani
