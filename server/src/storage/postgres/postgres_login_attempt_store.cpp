#include <algorithm>

#include "storage/postgres/postgres_stores.h"

namespace tovani {

void PostgresLoginAttemptStore::change(const std::vector<std::string>& keys, std::int64_t now,
                                       const std::function<void(std::vector<ThrottleRecord>&)>& change) {
  auto db = pool_.acquire();
  // Apart from the change, so that no transaction holds locks on other accounts' records.
  db->exec("DELETE FROM throttle_records WHERE expires_at <= $1", {now});
  postgres::Transaction transaction(*db);
  // Rows are locked in one order by every instance, so two attempts that share
  // records wait for each other instead of deadlocking. A record not on file
  // is made first, so that there is a row to lock.
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<ThrottleRecord> records(keys.size());
  for (const std::size_t i : order) {
    db->exec(
        "INSERT INTO throttle_records (key, level, changed_at, until_at, known, expires_at) "
        "VALUES ($1, 0, 0, 0, '', 0) ON CONFLICT (key) DO NOTHING",
        {keys[i]});
    const auto row = db->exec(
        "SELECT level, changed_at, until_at, known, expires_at FROM throttle_records WHERE key = $1 FOR UPDATE",
        {keys[i]});
    if (!row.empty()) {
      records[i] = {row[0].integer(0), row[0].integer(1), row[0].integer(2), row[0].text(3), row[0].integer(4)};
    }
  }
  change(records);
  for (const std::size_t i : order) {
    const ThrottleRecord& record = records[i];
    if (record.expiresAt <= now) {
      db->exec("DELETE FROM throttle_records WHERE key = $1", {keys[i]});
      continue;
    }
    db->exec(
        "INSERT INTO throttle_records (key, level, changed_at, until_at, known, expires_at) "
        "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (key) DO UPDATE SET level = $2, changed_at = $3, "
        "until_at = $4, known = $5, expires_at = $6",
        {keys[i], record.level, record.changedAt, record.until, record.known, record.expiresAt});
  }
  transaction.commit();
}

}  // namespace tovani
