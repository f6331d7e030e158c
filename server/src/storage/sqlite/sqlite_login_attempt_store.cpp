#include "storage/sqlite/sqlite_login_attempt_store.h"

namespace tovani {

std::optional<std::int64_t> SqliteLoginAttemptStore::lockedUntil(std::string_view accountKey) {
  auto db = pool_.acquire();
  auto row = db->prepare("SELECT locked_until FROM login_failures WHERE account_key = ?");
  if (!row.bind(1, accountKey).step()) return std::nullopt;
  return row.integer(0);
}

void SqliteLoginAttemptStore::recordFailure(std::string_view accountKey, std::int64_t now, std::int64_t forgetBefore,
                                            const std::function<std::int64_t(std::int64_t failures)>& lockEnd) {
  auto db = pool_.acquire();
  db->prepare("DELETE FROM login_failures WHERE failed_at < ?").bind(1, forgetBefore).run();
  sqlite::Transaction transaction(*db);
  std::int64_t failures = 0;
  {
    auto counted = db->prepare(
        "INSERT INTO login_failures (account_key, failures, locked_until, failed_at) VALUES (?1, 1, 0, ?2) "
        "ON CONFLICT (account_key) DO UPDATE SET failures = failures + 1, failed_at = ?2 RETURNING failures");
    counted.bind(1, accountKey).bind(2, now).step();
    failures = counted.integer(0);
    counted.run();
  }
  db->prepare("UPDATE login_failures SET locked_until = ? WHERE account_key = ?")
      .bind(1, lockEnd(failures))
      .bind(2, accountKey)
      .run();
  transaction.commit();
}

void SqliteLoginAttemptStore::clearFailures(std::string_view accountKey) {
  auto db = pool_.acquire();
  db->prepare("DELETE FROM login_failures WHERE account_key = ?").bind(1, accountKey).run();
}

}  // namespace tovani
