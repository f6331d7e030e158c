#pragma once

#include "ai/provider_access.h"
#include "http/router.h"

namespace tovani {

// GET /provider, PUT /provider/models and POST /models/discover.
void addProviderRoutes(Router& router, AiContext& context);

}  // namespace tovani
