/*
 * Lists, creates and finds projects, reading rows by position in the order of kProjectColumns.
 * Both reads filter on the owner in SQL, so a project is reachable only through its owner's id.
 */
#include "storage/postgres/content_rows.h"
#include "storage/postgres/postgres_stores.h"
#include "util/clock.h"
#include "util/random.h"

namespace tovani {
namespace {

constexpr const char* kProjectColumns = "id, owner_id, name, type, progress, created_at, updated_at";

Project readProject(const postgres::Row& row) {
  return {row.text(0), row.text(1), row.text(2), row.text(3), row.integer(4), row.text(5), row.text(6)};
}

}  // namespace

// The most recently changed project comes first, which is what touchProject relies on to move one
// up.
std::vector<Project> PostgresProjectStore::listProjects(std::string_view ownerId) {
  auto db = pool_.acquire();
  return postgres::allRows(db->exec(std::string("SELECT ") + kProjectColumns +
                                        " FROM projects WHERE owner_id = $1 ORDER BY updated_at DESC, seq DESC",
                                    {ownerId}),
                           readProject);
}

// A single INSERT needs no explicit transaction. The returned project is the value that was bound,
// not a row read back.
Project PostgresProjectStore::createProject(std::string_view ownerId, const NewProject& project) {
  auto db = pool_.acquire();
  const std::string now = nowIso8601();
  Project created{randomUuid(), std::string(ownerId), project.name, project.type, project.progress, now, now};
  postgres::insertProject(*db, created);
  return created;
}

// Someone else's project and an unknown id both give nothing.
std::optional<Project> PostgresProjectStore::findProject(std::string_view ownerId, std::string_view projectId) {
  auto db = pool_.acquire();
  return postgres::firstRow(db->exec(std::string("SELECT ") + kProjectColumns +
                                         " FROM projects WHERE id = $1 AND owner_id = $2",
                                     {projectId, ownerId}),
                            readProject);
}

}  // namespace tovani
