#pragma once

#include "app/context.h"
#include "http/router.h"

namespace tovani {

// GET /provider, PUT /provider/models and POST /models/discover.
void addProviderRoutes(Router& router, AppContext& context);

}  // namespace tovani
