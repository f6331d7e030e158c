#pragma once

#include "app/context.h"
#include "http/router.h"

namespace tovani {

void addAssetRoutes(Router& router, AppContext& context);

}  // namespace tovani
