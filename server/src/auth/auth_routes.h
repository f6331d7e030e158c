#pragma once

#include "app/context.h"
#include "http/router.h"

namespace tovani {

void addAuthRoutes(Router& router, AppContext& context);

}  // namespace tovani
