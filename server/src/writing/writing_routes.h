#pragma once

#include "app/context.h"
#include "http/router.h"

namespace tovani {

// Creative state and writing structure of a writing project.
void addWritingRoutes(Router& router, AppContext& context);

}  // namespace tovani
