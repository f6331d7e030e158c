#pragma once

#include "app/context.h"
#include "http/router.h"

namespace tovani {

void addCanvasRoutes(Router& router, AppContext& context);

}  // namespace tovani
