/*
 * Registers the routes that load and save a project's canvas.
 */
#pragma once

#include "storage/store.h"
#include "http/router.h"

namespace tovani {

void addCanvasRoutes(Router& router, Store& store);

}  // namespace tovani
