/*
 * Stores generation tasks and shares them out among service instances. A task is created
 * unclaimed; claimNextTask gives it a holder and a lease, renewClaims pushes the lease forward,
 * and saveClaimedTask writes progress as long as the claim stands. releaseTask, or a lease running
 * out, makes it claimable again. Both ways of saving progress use the same UPDATE, which skips
 * tasks that have ended, so a finished task is not overwritten by a late save.
 */
#include "storage/postgres/postgres_stores.h"
#include "storage/task_columns.h"
#include "util/clock.h"

namespace tovani {
namespace {

using postgres::Row;
using postgres::Value;

constexpr const char* kTaskColumns = task_columns::kStored;
constexpr const char* kTaskFields = task_columns::kRead;
// Joined to other conditions with AND on either side, so an OR inside it would need its own
// parentheses.
constexpr const char* kUnfinished = task_columns::kUnfinished;
// Leases run on the database's clock, the one clock all instances share.
constexpr const char* kLeaseEnd = "clock_timestamp() + $2::bigint * interval '1 millisecond'";

// Reads by position: kTaskFields must list 15 columns in this order, with the number progress at
// index 8. That is one more than the 14 createTask writes.
GenerationTask readTask(const Row& row) {
  return {row.text(0),  row.text(1),  row.text(2),  row.text(3),  row.text(4),  row.text(5),  row.text(6), row.text(7),
          row.integer(8), row.text(9), row.text(10), row.text(11), row.text(12), row.text(13), row.text(14)};
}

std::string select(const std::string& rest) { return std::string("SELECT ") + kTaskFields + " FROM generation_tasks " + rest; }

// Writes where a task has got to; the caller adds what it must still be.
const std::string kWriteProgress = std::string(
    "UPDATE generation_tasks SET status = $1, progress = $2, result = $3, error = $4, provider_task_id = $5, "
    "updated_at = $6 WHERE id = $7 AND ") + kUnfinished;

// The order matches $1 to $7 in kWriteProgress. updated_at gets the present time, not
// task.updatedAt, so the caller's copy keeps its old value.
std::vector<Value> progressOf(const GenerationTask& task) {
  return {task.status, task.progress, task.result, task.error, task.providerTaskId, nowIso8601(), task.id};
}

// Bound as $2 in kLeaseEnd, which multiplies it by one millisecond: a count of 30000 ends the
// lease 30 seconds from the database's present time.
Value milliseconds(const TaskClaim& claim) { return Value(static_cast<std::int64_t>(claim.lease.count())); }

}  // namespace

void PostgresTaskStore::createTask(const GenerationTask& task) {
  auto db = pool_.acquire();
  // The values must follow the column order of kTaskColumns. Claim columns are not among them
  // here, so a new task starts with both NULL and can be claimed at once.
  db->exec(std::string("INSERT INTO generation_tasks (") + kTaskColumns +
               ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)",
           {task.id, task.ownerId, task.projectId, task.kind, task.model, task.prompt, task.request, task.status,
            task.progress, task.result, task.error, task.providerTaskId, task.createdAt, task.updatedAt});
}

std::optional<GenerationTask> PostgresTaskStore::findTask(std::string_view ownerId, std::string_view taskId) {
  auto db = pool_.acquire();
  return postgres::firstRow(db->exec(select("WHERE id = $1 AND owner_id = $2"), {taskId, ownerId}), readTask);
}

std::optional<GenerationTask> PostgresTaskStore::findTaskById(std::string_view taskId) {
  auto db = pool_.acquire();
  return postgres::firstRow(db->exec(select("WHERE id = $1"), {taskId}), readTask);
}

std::vector<GenerationTask> PostgresTaskStore::listTasks(std::string_view ownerId, std::string_view projectId) {
  auto db = pool_.acquire();
  if (projectId.empty()) {
    // seq settles the order of tasks created at the same time text, the later insert first.
    return postgres::allRows(db->exec(select("WHERE owner_id = $1 ORDER BY created_at DESC, seq DESC"), {ownerId}),
                             readTask);
  }
  return postgres::allRows(
      db->exec(select("WHERE owner_id = $1 AND project_id = $2 ORDER BY created_at DESC, seq DESC"),
               {ownerId, projectId}),
      readTask);
}

bool PostgresTaskStore::updateUnfinishedTask(const GenerationTask& task) {
  auto db = pool_.acquire();
  return db->exec(kWriteProgress, progressOf(task)).affected() > 0;
}

std::optional<GenerationTask> PostgresTaskStore::claimNextTask(const TaskClaim& claim) {
  auto db = pool_.acquire();
  // SKIP LOCKED: instances asking at the same moment each get a different
  // task, and none waits for another's choice.
  return postgres::firstRow(
      db->exec(std::string("UPDATE generation_tasks SET claimed_by = $1, lease_until = ") + kLeaseEnd +
                   " WHERE id = (SELECT id FROM generation_tasks WHERE " + kUnfinished +
                   " AND (lease_until IS NULL OR lease_until < clock_timestamp()) "
                   "ORDER BY created_at, seq LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING " +
                   kTaskFields,
               {claim.holder, milliseconds(claim)}),
      readTask);
}

void PostgresTaskStore::renewClaims(const TaskClaim& claim) {
  auto db = pool_.acquire();
  // The old lease is not checked: one that has run out is revived if nobody else has claimed the
  // task yet, since claimed_by still names this holder.
  db->exec(std::string("UPDATE generation_tasks SET lease_until = ") + kLeaseEnd + " WHERE claimed_by = $1 AND " +
               kUnfinished,
           {claim.holder, milliseconds(claim)});
}

void PostgresTaskStore::releaseTask(std::string_view taskId, std::string_view holder) {
  auto db = pool_.acquire();
  // Clearing lease_until lets the next claimNextTask take the task without waiting for the lease
  // to end. The status stays as it was.
  db->exec("UPDATE generation_tasks SET claimed_by = NULL, lease_until = NULL WHERE id = $1 AND claimed_by = $2",
           {taskId, holder});
}

ClaimedSave PostgresTaskStore::saveClaimedTask(const GenerationTask& task) {
  auto db = pool_.acquire();
  auto params = progressOf(task);
  // Becomes $8, after the seven values of progressOf.
  params.emplace_back(task.claimedBy);
  if (db->exec(kWriteProgress + " AND claimed_by = $8", params).affected() > 0) return ClaimedSave::Saved;
  // No row was updated, so find out why. Still unfinished means the claim no longer matches, which
  // includes a released task that nobody holds; no row here means the task has ended or is gone.
  const bool unfinished = !db->exec(std::string("SELECT 1 FROM generation_tasks WHERE id = $1 AND ") + kUnfinished,
                                    {task.id})
                               .empty();
  return unfinished ? ClaimedSave::TakenOver : ClaimedSave::Ended;
}

}  // namespace tovani
