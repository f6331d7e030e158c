#include "storage/sqlite/content_rows.h"
#include "storage/sqlite/sqlite_content_stores.h"
#include "util/clock.h"

namespace tovani {

std::optional<CreativeState> SqliteWritingStore::loadCreativeState(std::string_view projectId) {
  auto db = pool_.acquire();
  return sqlite::selectCreativeState(*db, projectId);
}

void SqliteWritingStore::saveCreativeState(std::string_view projectId, const CreativeState& state) {
  auto db = pool_.acquire();
  const std::string now = nowIso8601();
  sqlite::Transaction transaction(*db);
  sqlite::upsertCreativeState(*db, projectId, state, now);
  sqlite::touchProject(*db, projectId, now);
  transaction.commit();
}

std::optional<StoredStructure> SqliteWritingStore::loadStructure(std::string_view projectId) {
  auto db = pool_.acquire();
  return sqlite::selectStructure(*db, projectId);
}

void SqliteWritingStore::saveStructure(std::string_view projectId, const StoredStructure& structure) {
  auto db = pool_.acquire();
  const std::string now = nowIso8601();
  sqlite::Transaction transaction(*db);
  sqlite::upsertStructure(*db, projectId, structure, now);
  sqlite::touchProject(*db, projectId, now);
  transaction.commit();
}

}  // namespace tovani
