#pragma once

#include <string_view>

#include "auth/authenticate.h"
#include "storage/store.h"

namespace tovani {

// The caller's project with this id; another user's project answers 404 like an unknown one.
Project requireOwnProject(Store& store, const Caller& caller, std::string_view projectId);

}  // namespace tovani
