#pragma once

#include <algorithm>
#include <thread>

#include "app/context.h"
#include "http/router.h"

namespace tovani {

// The lane of the routes that hash or verify passwords: deliberately slow
// work, kept on threads of its own, at most half the processors, so that a
// flood of sign-ins never holds up other requests. Their priority is not
// lowered: on a busy machine that starved sign-in for minutes.
inline constexpr const char* kPasswordLane = "passwords";
inline constexpr std::size_t kPasswordLaneCapacity = 16;
inline constexpr const char* kPasswordLaneBusy = "登录请求过多，请稍后再试";
inline unsigned passwordThreads() { return std::max(1u, std::thread::hardware_concurrency() / 2); }

void addAuthRoutes(Router& router, AppContext& context);

}  // namespace tovani
