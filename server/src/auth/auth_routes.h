#pragma once

#include "app/context.h"
#include "http/router.h"

namespace tovani {

// The lane of the routes that hash or verify passwords: deliberately slow
// work, kept on a few threads of its own so that a flood of sign-ins never
// holds up other requests.
inline constexpr const char* kPasswordLane = "passwords";
inline constexpr unsigned kPasswordThreads = 2;
inline constexpr std::size_t kPasswordLaneCapacity = 16;
inline constexpr const char* kPasswordLaneBusy = "登录请求过多，请稍后再试";

void addAuthRoutes(Router& router, AppContext& context);

}  // namespace tovani
