/*
 * Ties the SQLite stores to one shared connection pool and hands them out together as a Store.
 */
#pragma once

#include <string>

#include "storage/sqlite/connection.h"
#include "storage/sqlite/sqlite_account_store.h"
#include "storage/sqlite/sqlite_content_stores.h"
#include "storage/sqlite/sqlite_login_attempt_store.h"
#include "storage/sqlite/sqlite_project_store.h"
#include "storage/sqlite/sqlite_provider_store.h"
#include "storage/sqlite/sqlite_task_store.h"
#include "storage/storage.h"

namespace tovani {

// Owns the SQLite database (migrated on opening) and one store per feature.
class SqliteStorage : public Storage {
 public:
  explicit SqliteStorage(const std::string& databasePath, SessionLimits sessionLimits = {});
  // The returned Store holds references to the members below, so it must not be used after this
  // object is gone.
  Store store() override;

 private:
  // Must stay the first member: the stores take a reference to it as they are constructed, and
  // members are destroyed in reverse order, so the pool outlasts them.
  sqlite::ConnectionPool pool_;
  SqliteAccountStore accounts_;
  SqliteLoginAttemptStore loginAttempts_{pool_};
  SqliteProjectStore projects_{pool_};
  SqliteCanvasStore canvases_{pool_};
  SqliteChapterStore chapters_{pool_};
  SqliteWritingStore writing_{pool_};
  SqliteVersionStore versions_{pool_};
  SqliteAssetStore assets_{pool_};
  SqliteArchiveStore archives_{pool_};
  SqliteProviderStore providers_{pool_};
  SqliteTaskStore tasks_{pool_};
};

}  // namespace tovani
