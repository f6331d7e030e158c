#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "ai/provider_access.h"
#include "assets/media_folder.h"
#include "storage/store.h"
#include "tasks/task_runner.h"

namespace tovani {

// What the generation routes and jobs work with.
struct TasksContext {
  Store& store;
  TaskRunner& runner;
  const ProviderSetup& provider;
  const MediaFolder& media;
  // The addresses this service is reached at: a reference picture named by one
  // of them is a file of ours, which the provider cannot fetch itself.
  std::vector<std::string> ownOrigins;
  std::chrono::milliseconds videoPollInterval;
};

}  // namespace tovani
