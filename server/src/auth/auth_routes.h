#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

#include "auth/login_throttle.h"
#include "http/router.h"
#include "storage/store.h"

namespace tovani {

// The lane of the routes that hash or verify passwords: deliberately slow
// work, kept on threads of its own, at most half the processors, so that a
// flood of sign-ins never holds up other requests. Their priority is not
// lowered: on a busy machine that starved sign-in for minutes.
inline constexpr const char* kPasswordLane = "passwords";
inline constexpr std::size_t kPasswordLaneCapacity = 16;
inline constexpr const char* kPasswordLaneBusy = "登录请求过多，请稍后再试";
inline unsigned passwordThreads() { return std::max(1u, std::thread::hardware_concurrency() / 2); }

// What registration, sign-in and sessions work with.
struct AuthContext {
  Store& store;
  LoginThrottle& loginThrottle;
  std::chrono::milliseconds sessionLifetime;  // the longest a session lasts, used or not
};

void addAuthRoutes(Router& router, AuthContext& context);

}  // namespace tovani
