#pragma once

#include "app/options.h"
#include "auth/login_throttle.h"
#include "provider/key_sealer.h"
#include "tasks/task_runner.h"
#include "storage/store.h"

namespace tovani {

// What every group of routes needs; owned by main, outlives the server.
struct AppContext {
  const ServerOptions& options;
  Store store;
  LoginThrottle& loginThrottle;
  const KeySealer& keySealer;
  TaskRunner& tasks;
};

}  // namespace tovani
