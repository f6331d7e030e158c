#pragma once

#include <chrono>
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
  std::string claimedBy;  // the instance working it; empty while none does
};

// An instance's hold on the tasks it works. While the instance renews it in
// time no other one takes them; once it lapses (the instance died), any
// instance may.
struct TaskClaim {
  std::string holder;
  std::chrono::milliseconds lease;
};

enum class ClaimedSave {
  Saved,
  Ended,      // the task was over already (cancelled meanwhile, for instance)
  TakenOver,  // the hold lapsed and another instance works the task now
};

class TaskStore {
 public:
  virtual ~TaskStore() = default;

  virtual void createTask(const GenerationTask& task) = 0;
  virtual std::optional<GenerationTask> findTask(std::string_view ownerId, std::string_view taskId) = 0;
  virtual std::optional<GenerationTask> findTaskById(std::string_view taskId) = 0;
  // Newest first; an empty project id lists all of the user's tasks.
  virtual std::vector<GenerationTask> listTasks(std::string_view ownerId, std::string_view projectId) = 0;
  // Writes status, progress, result, error and provider job of a task that is
  // not yet over; false when it already is (cancelled meanwhile, for instance).
  virtual bool updateUnfinishedTask(const GenerationTask& task) = 0;

  // Takes the oldest unfinished task that nobody holds for the claim's holder,
  // so that however many instances ask at once, each task goes to one of them.
  virtual std::optional<GenerationTask> claimNextTask(const TaskClaim& claim) = 0;
  // Extends the holder's hold on every unfinished task it has.
  virtual void renewClaims(const TaskClaim& claim) = 0;
  // Gives the task up, so that any instance may take it at once.
  virtual void releaseTask(std::string_view taskId, std::string_view holder) = 0;
  // updateUnfinishedTask for the task's holder (its claimedBy), only while it
  // still holds the task.
  virtual ClaimedSave saveClaimedTask(const GenerationTask& task) = 0;
};

}  // namespace tovani
