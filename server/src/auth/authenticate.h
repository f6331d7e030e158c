#pragma once

#include <string>

#include "http/request.h"
#include "storage/records.h"
#include "storage/store.h"

namespace tovani {

struct Caller {
  User user;
  std::string tokenHash;
};

// The signed-in caller of a request; throws ApiError 401 otherwise.
Caller requireCaller(Store& store, const Request& request);

}  // namespace tovani
