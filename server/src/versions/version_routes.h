/*
 * Declares the call that adds a project's version endpoints to a router.
 */
#pragma once

#include "storage/store.h"
#include "http/router.h"

namespace tovani {

void addVersionRoutes(Router& router, Store& store);

}  // namespace tovani
