#include "storage/sqlite/content_rows.h"
#include "storage/sqlite/sqlite_content_stores.h"

namespace tovani {

WritingContent SqliteVersionStore::readWritingContent(std::string_view projectId) {
  auto db = pool_.acquire();
  sqlite::ReadTransaction snapshot(*db);
  return {sqlite::selectChapters(*db, projectId), sqlite::selectCreativeState(*db, projectId),
          sqlite::selectStructure(*db, projectId)};
}

void SqliteVersionStore::addVersion(const Version& version) {
  auto db = pool_.acquire();
  sqlite::insertVersion(*db, version);
}

}  // namespace tovani
