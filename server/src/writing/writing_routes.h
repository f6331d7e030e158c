#pragma once

#include "storage/store.h"
#include "http/router.h"

namespace tovani {

// Creative state and writing structure of a writing project.
void addWritingRoutes(Router& router, Store& store);

}  // namespace tovani
