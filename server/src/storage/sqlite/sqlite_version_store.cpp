/*
 * Reads a project's writing as one consistent whole, and adds, lists and finds its stored
 * versions. The SQL is left to the row helpers, which run on the connection acquired here.
 */
#include <algorithm>

#include "storage/sqlite/content_rows.h"
#include "storage/sqlite/sqlite_content_stores.h"

namespace tovani {

WritingContent SqliteVersionStore::readWritingContent(std::string_view projectId) {
  auto db = pool_.acquire();
  // Without the shared snapshot, a write between the three selects could pair new chapters with an
  // old structure.
  sqlite::ReadTransaction snapshot(*db);
  return {sqlite::selectChapters(*db, projectId), sqlite::selectCreativeState(*db, projectId),
          sqlite::selectStructure(*db, projectId)};
}

void SqliteVersionStore::addVersion(const Version& version) {
  auto db = pool_.acquire();
  sqlite::insertVersion(*db, version);
}

std::vector<Version> SqliteVersionStore::listVersions(std::string_view projectId) {
  auto db = pool_.acquire();
  auto versions = sqlite::selectVersions(*db, projectId);
  // The interface promises newest first, so the order given by selectVersions is turned round.
  std::reverse(versions.begin(), versions.end());
  return versions;
}

std::optional<Version> SqliteVersionStore::findVersion(std::string_view projectId, std::string_view versionId) {
  auto db = pool_.acquire();
  return sqlite::selectVersion(*db, projectId, versionId);
}

}  // namespace tovani
