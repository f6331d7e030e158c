/*
 * Runs a read-modify-write over a batch of throttle records in one transaction. Expired rows are
 * purged first, the records for the given keys are loaded, the callback edits them in place, and
 * the results are written back or deleted.
 */
#include "storage/sqlite/sqlite_login_attempt_store.h"

namespace tovani {

void SqliteLoginAttemptStore::change(const std::vector<std::string>& keys, std::int64_t now,
                                     const std::function<void(std::vector<ThrottleRecord>&)>& change) {
  auto db = pool_.acquire();
  // A write transaction from the start: the records read are the ones written back.
  sqlite::Transaction transaction(*db);
  db->prepare("DELETE FROM throttle_records WHERE expires_at <= ?").bind(1, now).run();
  // Records pair with keys by index, so the callback must keep the vector's size and order. A key
  // with no row keeps its value-initialized record.
  std::vector<ThrottleRecord> records(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto row = db->prepare("SELECT level, changed_at, until_at, known, expires_at FROM throttle_records WHERE key = ?");
    if (row.bind(1, keys[i]).step()) {
      records[i] = {row.integer(0), row.integer(1), row.integer(2), row.text(3), row.integer(4)};
    }
  }
  change(records);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const ThrottleRecord& record = records[i];
    // The callback drops a key by leaving its expiry at or before now: with now = 1000, an
    // expiresAt of 1000 deletes the row and 1001 stores it.
    if (record.expiresAt <= now) {
      db->prepare("DELETE FROM throttle_records WHERE key = ?").bind(1, keys[i]).run();
      continue;
    }
    db->prepare(
          "INSERT INTO throttle_records (key, level, changed_at, until_at, known, expires_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (key) DO UPDATE SET level = ?2, changed_at = ?3, "
          "until_at = ?4, known = ?5, expires_at = ?6")
        .bind(1, keys[i])
        .bind(2, record.level)
        .bind(3, record.changedAt)
        .bind(4, record.until)
        .bind(5, record.known)
        .bind(6, record.expiresAt)
        .run();
  }
  transaction.commit();
}

}  // namespace tovani
