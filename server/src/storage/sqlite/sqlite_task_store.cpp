/*
 * Stores generation tasks and lets workers claim them through leases. A task is created, claimed
 * by a holder, kept by renewing the lease, saved as it progresses, and released or finished. The
 * guard on unfinished status sits in the WHERE clause of the progress writes, so a task that has
 * ended is not overwritten. Whether a write took effect is read from the number of changed rows on
 * the same connection.
 */
#include "storage/sqlite/sqlite_task_store.h"

#include "storage/task_columns.h"
#include "util/clock.h"

namespace tovani {
namespace {

constexpr const char* kTaskColumns = task_columns::kStored;
// One column longer than kTaskColumns: it ends with the holder, where NULL is read as an empty
// string.
constexpr const char* kTaskFields = task_columns::kRead;
constexpr const char* kUnfinished = task_columns::kUnfinished;
// Writes where a task has got to; the caller adds what it must still be.
const std::string kWriteProgress = std::string(
    "UPDATE generation_tasks SET status = ?1, progress = ?2, result = ?3, error = ?4, provider_task_id = ?5, "
    "updated_at = ?6 WHERE id = ?7 AND ") + kUnfinished;

// Reads by position, so it fits only rows selected with kTaskFields: 0 to 13 are the stored
// columns and 14 is the holder.
GenerationTask readTask(const sqlite::Statement& row) {
  return {row.text(0), row.text(1),  row.text(2),  row.text(3),  row.text(4),  row.text(5),  row.text(6), row.text(7),
          row.integer(8), row.text(9), row.text(10), row.text(11), row.text(12), row.text(13), row.text(14)};
}

std::vector<GenerationTask> readAll(sqlite::Statement& row) {
  std::vector<GenerationTask> tasks;
  while (row.step()) tasks.push_back(readTask(row));
  return tasks;
}

std::string select(const std::string& rest) { return std::string("SELECT ") + kTaskFields + " FROM generation_tasks " + rest; }

// Fills ?1 to ?7 of kWriteProgress. The update time is the current one, not task.updatedAt;
// further conditions start at ?8.
sqlite::Statement& bindProgress(sqlite::Statement& statement, const GenerationTask& task) {
  return statement.bind(1, task.status)
      .bind(2, task.progress)
      .bind(3, task.result)
      .bind(4, task.error)
      .bind(5, task.providerTaskId)
      .bind(6, nowIso8601())
      .bind(7, task.id);
}

// One instance works an SQLite database, so its own clock serves for leases.
std::string leaseEnd(const TaskClaim& claim) { return toIso8601(std::chrono::system_clock::now() + claim.lease); }

}  // namespace

// Inserts the 14 stored columns with the times given by the caller. task.claimedBy is not written;
// a holder is set by claimNextTask.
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
  auto row = db->prepare(select("WHERE id = ? AND owner_id = ?"));
  if (!row.bind(1, taskId).bind(2, ownerId).step()) return std::nullopt;
  return readTask(row);
}

// Has no owner check, unlike findTask, so a caller acting for a user has to compare ownerId
// itself.
std::optional<GenerationTask> SqliteTaskStore::findTaskById(std::string_view taskId) {
  auto db = pool_.acquire();
  auto row = db->prepare(select("WHERE id = ?"));
  if (!row.bind(1, taskId).step()) return std::nullopt;
  return readTask(row);
}

std::vector<GenerationTask> SqliteTaskStore::listTasks(std::string_view ownerId, std::string_view projectId) {
  auto db = pool_.acquire();
  // An empty id means no project filter, so tasks filed under a project and those without one are
  // both listed.
  if (projectId.empty()) {
    auto row = db->prepare(select("WHERE owner_id = ? ORDER BY created_at DESC, rowid DESC"));
    row.bind(1, ownerId);
    return readAll(row);
  }
  auto row = db->prepare(select("WHERE owner_id = ? AND project_id = ? ORDER BY created_at DESC, rowid DESC"));
  row.bind(1, ownerId).bind(2, projectId);
  return readAll(row);
}

// The guard tests the stored status, not the new one. Writing "completed" over a "running" row
// succeeds and returns true; a later write finds "completed" stored, matches nothing and returns
// false.
bool SqliteTaskStore::updateUnfinishedTask(const GenerationTask& task) {
  auto db = pool_.acquire();
  auto statement = db->prepare(kWriteProgress);
  bindProgress(statement, task).run();
  // SQLite counts matched rows even if their values stay the same, so 0 means that the task has
  // ended or does not exist. The count belongs to the connection, so it must be read before
  // another write on it.
  return db->changes() > 0;
}

std::optional<GenerationTask> SqliteTaskStore::claimNextTask(const TaskClaim& claim) {
  auto db = pool_.acquire();
  // A single statement: SQLite runs one writer at a time, so no two callers
  // can pick the same task.
  auto row = db->prepare(std::string("UPDATE generation_tasks SET claimed_by = ?1, lease_until = ?2 "
                                     "WHERE id = (SELECT id FROM generation_tasks WHERE ") +
                         kUnfinished +
                         " AND (lease_until IS NULL OR lease_until < ?3) ORDER BY created_at, rowid LIMIT 1) "
                         "RETURNING " +
                         kTaskFields);
  // Times are compared as text, so leaseEnd and nowIso8601 must yield the same format. With a 30 s
  // lease taken at 12:00:00, the task is passed over at 12:00:20 and free again once 12:00:30 has
  // gone by. The status is left alone, so a "running" task whose lease lapsed is picked up as
  // well.
  if (!row.bind(1, claim.holder).bind(2, leaseEnd(claim)).bind(3, nowIso8601()).step()) return std::nullopt;
  // Copied out before the statement runs on, as the column values do not outlast the step.
  // RETURNING gives the updated row, so claimedBy is already the new holder.
  auto task = readTask(row);
  row.run();  // finishes the statement, so its write is done
  return task;
}

// Moves the lease to a full length from now for the holder's unfinished tasks. A lapsed lease is
// renewed too if nobody has taken the task since; a task taken by another holder no longer
// matches.
void SqliteTaskStore::renewClaims(const TaskClaim& claim) {
  auto db = pool_.acquire();
  db->prepare(std::string("UPDATE generation_tasks SET lease_until = ? WHERE claimed_by = ? AND ") + kUnfinished)
      .bind(1, leaseEnd(claim))
      .bind(2, claim.holder)
      .run();
}

// The holder must match, so a late release by a former holder does not free a task that someone
// else has claimed.
void SqliteTaskStore::releaseTask(std::string_view taskId, std::string_view holder) {
  auto db = pool_.acquire();
  db->prepare("UPDATE generation_tasks SET claimed_by = NULL, lease_until = NULL WHERE id = ? AND claimed_by = ?")
      .bind(1, taskId)
      .bind(2, holder)
      .run();
}

ClaimedSave SqliteTaskStore::saveClaimedTask(const GenerationTask& task) {
  auto db = pool_.acquire();
  // Adds the holder to the guard: a worker whose task went to another one cannot overwrite the new
  // holder's progress.
  auto statement = db->prepare(kWriteProgress + " AND claimed_by = ?8");
  bindProgress(statement, task).bind(8, task.claimedBy).run();
  if (db->changes() > 0) return ClaimedSave::Saved;
  // Nothing was written, so find out why. A row that is still unfinished means the hold was lost,
  // also when the task was released and nobody has it now; no such row means the task ended or its
  // id is unknown.
  auto unfinished = db->prepare(std::string("SELECT 1 FROM generation_tasks WHERE id = ? AND ") + kUnfinished);
  return unfinished.bind(1, task.id).step() ? ClaimedSave::TakenOver : ClaimedSave::Ended;
}

}  // namespace tovani
