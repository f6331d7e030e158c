#include "storage/postgres/schema.h"

#include <iterator>

namespace tovani::postgres {
namespace {

// The same steps as the SQLite schema, in the same order, written for
// PostgreSQL. Append new steps at the end; never edit a step that has shipped.
// Times are the service's own ISO 8601 texts, compared byte by byte (COLLATE
// "C") so that they sort as times whatever the database's locale. The `seq`
// columns keep insertion order for equal times, as SQLite's rowid does.
const char* const kSteps[] = {
    R"sql(
      CREATE TABLE users (
        id TEXT PRIMARY KEY,
        email TEXT NOT NULL,
        email_key TEXT NOT NULL UNIQUE,
        name TEXT NOT NULL,
        role TEXT NOT NULL,
        password_hash TEXT NOT NULL,
        created_at TEXT COLLATE "C" NOT NULL
      );
      CREATE TABLE sessions (
        token_hash TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        created_at TEXT COLLATE "C" NOT NULL
      );
      CREATE INDEX sessions_by_user ON sessions(user_id);
      CREATE TABLE projects (
        id TEXT PRIMARY KEY,
        owner_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        name TEXT NOT NULL,
        type TEXT NOT NULL,
        progress BIGINT NOT NULL DEFAULT 0,
        created_at TEXT COLLATE "C" NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL,
        seq BIGINT GENERATED ALWAYS AS IDENTITY
      );
      CREATE INDEX projects_by_owner ON projects(owner_id, updated_at);
    )sql",
    R"sql(
      CREATE TABLE canvases (
        project_id TEXT PRIMARY KEY REFERENCES projects(id) ON DELETE CASCADE,
        document TEXT NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL
      );
      CREATE TABLE chapters (
        id TEXT PRIMARY KEY,
        project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        title TEXT NOT NULL,
        content TEXT NOT NULL,
        sort_order BIGINT NOT NULL,
        created_at TEXT COLLATE "C" NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL,
        seq BIGINT GENERATED ALWAYS AS IDENTITY
      );
      CREATE INDEX chapters_by_project ON chapters(project_id, sort_order, created_at);
      CREATE TABLE creative_states (
        project_id TEXT PRIMARY KEY REFERENCES projects(id) ON DELETE CASCADE,
        kind TEXT NOT NULL,
        brief TEXT NOT NULL,
        bible TEXT NOT NULL,
        outline TEXT NOT NULL,
        continuity TEXT NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL
      );
      CREATE TABLE writing_structures (
        project_id TEXT PRIMARY KEY REFERENCES projects(id) ON DELETE CASCADE,
        kind TEXT NOT NULL,
        structure TEXT NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL
      );
      CREATE TABLE versions (
        id TEXT PRIMARY KEY,
        project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        chapter_id TEXT,
        label TEXT NOT NULL,
        source TEXT NOT NULL,
        snapshot TEXT NOT NULL,
        created_at TEXT COLLATE "C" NOT NULL,
        seq BIGINT GENERATED ALWAYS AS IDENTITY
      );
      CREATE INDEX versions_by_project ON versions(project_id, created_at);
      CREATE TABLE assets (
        id TEXT PRIMARY KEY,
        project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        kind TEXT NOT NULL,
        name TEXT NOT NULL,
        media_type TEXT NOT NULL,
        file_name TEXT NOT NULL UNIQUE,
        byte_size BIGINT NOT NULL,
        thumbnail_file TEXT,
        created_at TEXT COLLATE "C" NOT NULL,
        seq BIGINT GENERATED ALWAYS AS IDENTITY
      );
      CREATE INDEX assets_by_project ON assets(project_id, created_at);
    )sql",
    R"sql(
      CREATE TABLE provider_settings (
        user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
        chat_model TEXT NOT NULL,
        image_model TEXT NOT NULL,
        video_model TEXT NOT NULL,
        chat_models TEXT NOT NULL,
        image_models TEXT NOT NULL,
        video_models TEXT NOT NULL,
        sealed_api_key BYTEA,
        updated_at TEXT COLLATE "C" NOT NULL
      );
      CREATE TABLE generation_tasks (
        id TEXT PRIMARY KEY,
        owner_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        project_id TEXT NOT NULL,
        kind TEXT NOT NULL,
        model TEXT NOT NULL,
        prompt TEXT NOT NULL,
        request TEXT NOT NULL,
        status TEXT NOT NULL,
        progress BIGINT NOT NULL DEFAULT 0,
        result TEXT NOT NULL,
        error TEXT NOT NULL,
        provider_task_id TEXT NOT NULL,
        created_at TEXT COLLATE "C" NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL,
        seq BIGINT GENERATED ALWAYS AS IDENTITY
      );
      CREATE INDEX generation_tasks_by_owner ON generation_tasks(owner_id, created_at);
      CREATE INDEX generation_tasks_by_status ON generation_tasks(status);
    )sql",
    // Assets belong to a user; the project is optional (media generated
    // outside any project).
    R"sql(
      ALTER TABLE assets ALTER COLUMN project_id DROP NOT NULL;
      ALTER TABLE assets ADD COLUMN owner_id TEXT REFERENCES users(id) ON DELETE CASCADE;
      UPDATE assets a SET owner_id = p.owner_id FROM projects p WHERE p.id = a.project_id;
      ALTER TABLE assets ALTER COLUMN owner_id SET NOT NULL;
      CREATE INDEX assets_by_owner_id ON assets(owner_id, created_at);
    )sql",
    // Sessions end after a time without use.
    R"sql(
      ALTER TABLE sessions ADD COLUMN last_used_at TEXT COLLATE "C" NOT NULL DEFAULT '';
      UPDATE sessions SET last_used_at = created_at;
    )sql",
    // Generation tasks are held by the instance that works them, for a lease
    // it keeps renewing.
    R"sql(
      ALTER TABLE generation_tasks ADD COLUMN claimed_by TEXT;
      ALTER TABLE generation_tasks ADD COLUMN lease_until TIMESTAMPTZ;
    )sql",
    // What the sign-in and registration limits count, shared by every instance
    // that uses the database. Times are milliseconds since the epoch, levels
    // thousandths.
    R"sql(
      CREATE TABLE throttle_records (
        key TEXT PRIMARY KEY,
        level BIGINT NOT NULL,
        changed_at BIGINT NOT NULL,
        until_at BIGINT NOT NULL,
        known TEXT NOT NULL,
        expires_at BIGINT NOT NULL
      );
      CREATE INDEX throttle_records_by_expiry ON throttle_records(expires_at);
    )sql",
};

// Instances starting together take turns; the number is this schema's own.
constexpr const char* kLockSteps = "SELECT pg_advisory_xact_lock(7411520031)";

}  // namespace

void migrate(Connection& connection) {
  {
    Transaction transaction(connection);
    connection.script(kLockSteps);
    connection.script(
        "CREATE TABLE IF NOT EXISTS schema_steps ("
        "step INTEGER PRIMARY KEY, applied_at TIMESTAMPTZ NOT NULL DEFAULT now())");
    transaction.commit();
  }
  const auto target = static_cast<std::int64_t>(std::size(kSteps));
  for (;;) {
    Transaction transaction(connection);
    connection.script(kLockSteps);
    const std::int64_t done = connection.exec("SELECT COALESCE(MAX(step), 0) FROM schema_steps")[0].integer(0);
    if (done >= target) break;
    connection.script(kSteps[done]);
    connection.exec("INSERT INTO schema_steps (step) VALUES ($1)", {done + 1});
    transaction.commit();
  }
}

}  // namespace tovani::postgres
