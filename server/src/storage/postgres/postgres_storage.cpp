/*
 * Sets up the pool and the stores on it, then brings the schema up to date before construction
 * ends, so callers get stores on current tables.
 */
#include "storage/postgres/postgres_storage.h"

#include "storage/postgres/schema.h"

namespace tovani {

PostgresStorage::PostgresStorage(const std::string& url, unsigned poolSize, SessionLimits sessionLimits)
    : pool_(url, poolSize), accounts_(pool_, sessionLimits) {
  auto connection = pool_.acquire();
  postgres::migrate(*connection);
}

Store PostgresStorage::store() {
  return Store{accounts_, loginAttempts_, projects_, canvases_, chapters_, writing_, versions_, assets_, archives_, providers_, tasks_};
}

}  // namespace tovani
