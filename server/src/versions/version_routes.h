#pragma once

#include "app/context.h"
#include "http/router.h"

namespace tovani {

void addVersionRoutes(Router& router, AppContext& context);

}  // namespace tovani
