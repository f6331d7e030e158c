#include "storage/sqlite/sqlite_storage.h"

#include "storage/sqlite/schema.h"

namespace tovani {

SqliteStorage::SqliteStorage(const std::string& databasePath, SessionLimits sessionLimits)
    : pool_(databasePath), accounts_(pool_, sessionLimits) {
  auto connection = pool_.acquire();
  sqlite::migrate(*connection);
  // Only one instance ever works an SQLite file, so a claim found at start was
  // left by a run that crashed: its tasks go on now rather than after the lease.
  connection->exec("UPDATE generation_tasks SET claimed_by = NULL, lease_until = NULL WHERE claimed_by IS NOT NULL");
}

Store SqliteStorage::store() {
  return Store{accounts_, loginAttempts_, projects_, canvases_, chapters_, writing_, versions_, assets_, archives_, providers_, tasks_};
}

}  // namespace tovani
