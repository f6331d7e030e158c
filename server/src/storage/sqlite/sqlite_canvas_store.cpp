/*
 * Loads and saves the one canvas document a project has, replacing it whole on each save.
 */
#include "storage/sqlite/content_rows.h"
#include "storage/sqlite/sqlite_content_stores.h"
#include "util/clock.h"

namespace tovani {

std::optional<std::string> SqliteCanvasStore::loadCanvas(std::string_view projectId) {
  auto db = pool_.acquire();
  return sqlite::selectCanvas(*db, projectId);
}

void SqliteCanvasStore::saveCanvas(std::string_view projectId, std::string_view document) {
  auto db = pool_.acquire();
  const std::string now = nowIso8601();
  // One transaction keeps the document and the project's updated_at in step.
  sqlite::Transaction transaction(*db);
  sqlite::upsertCanvas(*db, projectId, document, now);
  sqlite::touchProject(*db, projectId, now);
  transaction.commit();
}

}  // namespace tovani
