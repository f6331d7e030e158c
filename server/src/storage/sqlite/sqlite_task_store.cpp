#include "storage/sqlite/sqlite_task_store.h"

#include "util/clock.h"

namespace tovani {
namespace {

constexpr const char* kTaskColumns =
    "id, owner_id, project_id, kind, model, prompt, request, status, progress, result, error, provider_task_id, "
    "created_at, updated_at";

GenerationTask readTask(const sqlite::Statement& row) {
  return {row.text(0), row.text(1),  row.text(2),  row.text(3),  row.text(4),  row.text(5),  row.text(6),
          row.text(7), row.integer(8), row.text(9), row.text(10), row.text(11), row.text(12), row.text(13)};
}

std::vector<GenerationTask> readAll(sqlite::Statement& row) {
  std::vector<GenerationTask> tasks;
  while (row.step()) tasks.push_back(readTask(row));
  return tasks;
}

}  // namespace

void SqliteTaskStore::createTask(const GenerationTask& task) {
  auto db = pool_.acquire();
  db->prepare(std::string("INSERT INTO generation_tasks (") + kTaskColumns +
              ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(1, task.id)
      .bind(2, task.ownerId)
      .bind(3, task.projectId)
      .bind(4, task.kind)
      .bind(5, task.model)
      .bind(6, task.prompt)
      .bind(7, task.request)
      .bind(8, task.status)
      .bind(9, task.progress)
      .bind(10, task.result)
      .bind(11, task.error)
      .bind(12, task.providerTaskId)
      .bind(13, task.createdAt)
      .bind(14, task.updatedAt)
      .run();
}

std::optional<GenerationTask> SqliteTaskStore::findTask(std::string_view ownerId, std::string_view taskId) {
  auto db = pool_.acquire();
  auto row = db->prepare(std::string("SELECT ") + kTaskColumns + " FROM generation_tasks WHERE id = ? AND owner_id = ?");
  if (!row.bind(1, taskId).bind(2, ownerId).step()) return std::nullopt;
  return readTask(row);
}

std::optional<GenerationTask> SqliteTaskStore::findTaskById(std::string_view taskId) {
  auto db = pool_.acquire();
  auto row = db->prepare(std::string("SELECT ") + kTaskColumns + " FROM generation_tasks WHERE id = ?");
  if (!row.bind(1, taskId).step()) return std::nullopt;
  return readTask(row);
}

std::vector<GenerationTask> SqliteTaskStore::listTasks(std::string_view ownerId, std::string_view projectId) {
  auto db = pool_.acquire();
  if (projectId.empty()) {
    auto row = db->prepare(std::string("SELECT ") + kTaskColumns +
                           " FROM generation_tasks WHERE owner_id = ? ORDER BY created_at DESC, rowid DESC");
    row.bind(1, ownerId);
    return readAll(row);
  }
  auto row = db->prepare(std::string("SELECT ") + kTaskColumns +
                         " FROM generation_tasks WHERE owner_id = ? AND project_id = ? "
                         "ORDER BY created_at DESC, rowid DESC");
  row.bind(1, ownerId).bind(2, projectId);
  return readAll(row);
}

std::vector<GenerationTask> SqliteTaskStore::listUnfinishedTasks() {
  auto db = pool_.acquire();
  auto row = db->prepare(std::string("SELECT ") + kTaskColumns +
                         " FROM generation_tasks WHERE status IN ('queued', 'running') ORDER BY created_at");
  return readAll(row);
}

bool SqliteTaskStore::updateUnfinishedTask(const GenerationTask& task) {
  auto db = pool_.acquire();
  db->prepare(
        "UPDATE generation_tasks SET status = ?, progress = ?, result = ?, error = ?, provider_task_id = ?, "
        "updated_at = ? WHERE id = ? AND status IN ('queued', 'running')")
      .bind(1, task.status)
      .bind(2, task.progress)
      .bind(3, task.result)
      .bind(4, task.error)
      .bind(5, task.providerTaskId)
      .bind(6, nowIso8601())
      .bind(7, task.id)
      .run();
  return db->changes() > 0;
}

}  // namespace tovani
