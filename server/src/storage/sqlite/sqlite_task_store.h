/*
 * Declares the SQLite store for generation tasks. Claims live in the task rows rather than in this
 * object, so it holds nothing but a reference to the pool.
 */
#pragma once

#include "storage/sqlite/connection.h"
#include "storage/task_store.h"

namespace tovani {

class SqliteTaskStore : public TaskStore {
 public:
  explicit SqliteTaskStore(sqlite::ConnectionPool& pool) : pool_(pool) {}

  void createTask(const GenerationTask& task) override;
  std::optional<GenerationTask> findTask(std::string_view ownerId, std::string_view taskId) override;
  std::optional<GenerationTask> findTaskById(std::string_view taskId) override;
  std::vector<GenerationTask> listTasks(std::string_view ownerId, std::string_view projectId) override;
  // Ignores who holds the task; a worker that claimed it uses saveClaimedTask instead.
  bool updateUnfinishedTask(const GenerationTask& task) override;
  std::optional<GenerationTask> claimNextTask(const TaskClaim& claim) override;
  void renewClaims(const TaskClaim& claim) override;
  void releaseTask(std::string_view taskId, std::string_view holder) override;
  ClaimedSave saveClaimedTask(const GenerationTask& task) override;

 private:
  // Borrowed, so the pool must outlive this store.
  sqlite::ConnectionPool& pool_;
};

}  // namespace tovani
