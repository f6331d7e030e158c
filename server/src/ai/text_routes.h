#pragma once

#include "app/context.h"
#include "http/router.h"

namespace tovani {

void addTextRoutes(Router& router, AppContext& context);

}  // namespace tovani
