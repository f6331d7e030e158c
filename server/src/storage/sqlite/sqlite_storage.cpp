#include "storage/sqlite/sqlite_storage.h"

#include "storage/sqlite/schema.h"

namespace tovani {

SqliteStorage::SqliteStorage(const std::string& databasePath, SessionLimits sessionLimits)
    : pool_(databasePath), accounts_(pool_, sessionLimits) {
  auto connection = pool_.acquire();
  sqlite::migrate(*connection);
}

Store SqliteStorage::store() {
  return Store{accounts_, projects_, canvases_, chapters_, writing_, versions_, assets_, archives_, providers_, tasks_};
}

}  // namespace tovani
