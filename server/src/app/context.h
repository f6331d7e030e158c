#pragma once

#include "ai/provider_access.h"
#include "app/options.h"
#include "assets/media_context.h"
#include "assets/media_folder.h"
#include "auth/auth_routes.h"
#include "auth/login_throttle.h"
#include "provider/key_sealer.h"
#include "storage/store.h"
#include "tasks/task_runner.h"
#include "tasks/tasks_context.h"

namespace tovani {

// What each group of routes and the generation jobs are given, made once from
// the options and the long-lived parts main owns. A feature sees only its own
// piece. Its members refer to each other, so it stays where it was made.
struct AppContext {
  // `options` must already name the port the service listens on.
  AppContext(const ServerOptions& options, Store store, LoginThrottle& loginThrottle, const KeySealer& keySealer,
             TaskRunner& runner);
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  Store store;
  MediaFolder mediaFolder;
  ProviderSetup provider;
  AuthContext auth;
  AiContext ai;
  MediaContext media;
  TasksContext tasks;
};

}  // namespace tovani
