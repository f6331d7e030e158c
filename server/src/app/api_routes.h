#pragma once

#include "app/context.h"
#include "http/router.h"

namespace tovani {

// Every /api route of the service.
void addApiRoutes(Router& router, AppContext& context);

}  // namespace tovani
