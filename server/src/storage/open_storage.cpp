/*
 * Chooses the database backend from the options and hands either one the same session limits.
 */
#include "storage/open_storage.h"

#include <filesystem>

#include "storage/postgres/postgres_storage.h"
#include "storage/sqlite/sqlite_storage.h"

namespace tovani {

std::unique_ptr<Storage> openStorage(const ServerOptions& options) {
  const SessionLimits sessions{options.sessionIdle, options.sessionLifetime};
  if (isPostgresUrl(options.databaseUrl)) {
    return std::make_unique<PostgresStorage>(options.databaseUrl, options.databasePool, sessions);
  }
  // With dataDir "data" the database is the file data/tovani.db.
  return std::make_unique<SqliteStorage>((std::filesystem::path(options.dataDir) / "tovani.db").string(), sessions);
}

}  // namespace tovani
