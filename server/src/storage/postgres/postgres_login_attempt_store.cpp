#include "storage/postgres/postgres_stores.h"

namespace tovani {

std::optional<std::int64_t> PostgresLoginAttemptStore::lockedUntil(std::string_view accountKey) {
  auto db = pool_.acquire();
  return postgres::firstRow(db->exec("SELECT locked_until FROM login_failures WHERE account_key = $1", {accountKey}),
                            [](const postgres::Row& row) { return row.integer(0); });
}

void PostgresLoginAttemptStore::recordFailure(std::string_view accountKey, std::int64_t now, std::int64_t forgetBefore,
                                              const std::function<std::int64_t(std::int64_t failures)>& lockEnd) {
  auto db = pool_.acquire();
  // Apart from the count, so that no transaction holds locks on other accounts' rows.
  db->exec("DELETE FROM login_failures WHERE failed_at < $1", {forgetBefore});
  postgres::Transaction transaction(*db);
  // The upsert locks the account's row, so failures arriving together at
  // different instances are counted one after the other.
  const std::int64_t failures =
      db->exec("INSERT INTO login_failures (account_key, failures, locked_until, failed_at) VALUES ($1, 1, 0, $2) "
               "ON CONFLICT (account_key) DO UPDATE SET failures = login_failures.failures + 1, failed_at = $2 "
               "RETURNING failures",
               {accountKey, now})[0]
          .integer(0);
  db->exec("UPDATE login_failures SET locked_until = $1 WHERE account_key = $2", {lockEnd(failures), accountKey});
  transaction.commit();
}

void PostgresLoginAttemptStore::clearFailures(std::string_view accountKey) {
  auto db = pool_.acquire();
  db->exec("DELETE FROM login_failures WHERE account_key = $1", {accountKey});
}

}  // namespace tovani
