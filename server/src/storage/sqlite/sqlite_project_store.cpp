/*
 * Reads and inserts project rows in SQLite, taking a pooled connection per call. One column list
 * serves both the queries and the insert, and lookups are limited to the owner passed in.
 */
#include "storage/sqlite/sqlite_project_store.h"

#include "util/clock.h"
#include "util/random.h"

namespace tovani {
namespace {

// The order is a contract: readProject reads these columns by position and createProject binds its
// values in the same order, so a new column has to be added in all three places.
constexpr const char* kProjectColumns = "id, owner_id, name, type, progress, created_at, updated_at";

Project readProject(const sqlite::Statement& row) {
  return {row.text(0), row.text(1), row.text(2), row.text(3), row.integer(4), row.text(5), row.text(6)};
}

}  // namespace

std::vector<Project> SqliteProjectStore::listProjects(std::string_view ownerId) {
  auto db = pool_.acquire();
  // The rowid breaks ties: of two projects with the same updated_at, the one with the higher rowid
  // comes first, which keeps the order stable between calls.
  auto row = db->prepare(std::string("SELECT ") + kProjectColumns +
                         " FROM projects WHERE owner_id = ? ORDER BY updated_at DESC, rowid DESC");
  row.bind(1, ownerId);
  std::vector<Project> projects;
  while (row.step()) projects.push_back(readProject(row));
  return projects;
}

Project SqliteProjectStore::createProject(std::string_view ownerId, const NewProject& project) {
  auto db = pool_.acquire();
  const std::string now = nowIso8601();
  // One clock reading fills both times, so a new project has created_at equal to updated_at.
  Project created{randomUuid(), std::string(ownerId), project.name, project.type, project.progress, now, now};
  db->prepare(std::string("INSERT INTO projects (") + kProjectColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(1, created.id)
      .bind(2, created.ownerId)
      .bind(3, created.name)
      .bind(4, created.type)
      .bind(5, created.progress)
      .bind(6, created.createdAt)
      .bind(7, created.updatedAt)
      .run();
  return created;
}

std::optional<Project> SqliteProjectStore::findProject(std::string_view ownerId, std::string_view projectId) {
  auto db = pool_.acquire();
  auto row = db->prepare(std::string("SELECT ") + kProjectColumns +
                         " FROM projects WHERE id = ? AND owner_id = ?");
  // The owner is part of the match, so another user's project gives the same nullopt as an unknown
  // id.
  if (!row.bind(1, projectId).bind(2, ownerId).step()) return std::nullopt;
  return readProject(row);
}

}  // namespace tovani
