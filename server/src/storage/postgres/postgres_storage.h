/*
 * Owns the connection pool and the PostgreSQL stores that share it, and presents them together as
 * one Store.
 */
#pragma once

#include <string>

#include "storage/postgres/connection.h"
#include "storage/postgres/postgres_stores.h"
#include "storage/storage.h"

namespace tovani {

// One PostgreSQL database shared by any number of service instances.
class PostgresStorage : public Storage {
 public:
  PostgresStorage(const std::string& url, unsigned poolSize, SessionLimits sessionLimits = {});
  Store store() override;

 private:
  // Must stay ahead of the stores: members are built in declared order and destroyed in reverse,
  // so the pool outlives each reference to it.
  postgres::ConnectionPool pool_;
  PostgresAccountStore accounts_;
  PostgresLoginAttemptStore loginAttempts_{pool_};
  PostgresProjectStore projects_{pool_};
  PostgresCanvasStore canvases_{pool_};
  PostgresChapterStore chapters_{pool_};
  PostgresWritingStore writing_{pool_};
  PostgresVersionStore versions_{pool_};
  PostgresAssetStore assets_{pool_};
  PostgresArchiveStore archives_{pool_};
  PostgresProviderStore providers_{pool_};
  PostgresTaskStore tasks_{pool_};
};

}  // namespace tovani
