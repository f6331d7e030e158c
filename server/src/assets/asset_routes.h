/*
 * Declares the registration of the asset upload, listing and thumbnail routes.
 */
#pragma once

#include "assets/media_context.h"
#include "http/router.h"

namespace tovani {

void addAssetRoutes(Router& router, MediaContext& context);

}  // namespace tovani
