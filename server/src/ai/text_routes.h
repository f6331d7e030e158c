/*
 * Declares the registration of the plain and streamed chat routes.
 */
#pragma once

#include "ai/provider_access.h"
#include "http/router.h"

namespace tovani {

void addTextRoutes(Router& router, AiContext& context);

}  // namespace tovani
