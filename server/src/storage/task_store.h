#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovani {

// One image or video generation, kept so that it outlives a restart.
struct GenerationTask {
  std::string id;
  std::string ownerId;
  std::string projectId;  // empty when filed under the user only
  std::string kind;       // "image" or "video"
  std::string model;
  std::string prompt;
  std::string request;  // JSON: the options the task was started with
  std::string status;   // "queued", "running", "completed", "failed", "cancelled"
  std::int64_t progress = 0;
  std::string result;  // JSON, "null" until there is one
  std::string error;
  std::string providerTaskId;  // the provider's job, for video tasks
  std::string createdAt;
  std::string updatedAt;
};

class TaskStore {
 public:
  virtual ~TaskStore() = default;

  virtual void createTask(const GenerationTask& task) = 0;
  virtual std::optional<GenerationTask> findTask(std::string_view ownerId, std::string_view taskId) = 0;
  virtual std::optional<GenerationTask> findTaskById(std::string_view taskId) = 0;
  // Newest first; an empty project id lists all of the user's tasks.
  virtual std::vector<GenerationTask> listTasks(std::string_view ownerId, std::string_view projectId) = 0;
  // Tasks that were queued or running when the service last stopped.
  virtual std::vector<GenerationTask> listUnfinishedTasks() = 0;
  // Writes status, progress, result, error and provider job of a task that is
  // not yet over; false when it already is (cancelled meanwhile, for instance).
  virtual bool updateUnfinishedTask(const GenerationTask& task) = 0;
};

}  // namespace tovani
