/*
 * Declares the SQLite store for login throttle records. It borrows its connection pool, so the
 * pool must outlive it.
 */
#pragma once

#include "storage/login_attempt_store.h"
#include "storage/sqlite/connection.h"

namespace tovani {

class SqliteLoginAttemptStore : public LoginAttemptStore {
 public:
  explicit SqliteLoginAttemptStore(sqlite::ConnectionPool& pool) : pool_(pool) {}

  void change(const std::vector<std::string>& keys, std::int64_t now,
              const std::function<void(std::vector<ThrottleRecord>&)>& change) override;

 private:
  sqlite::ConnectionPool& pool_;
};

}  // namespace tovani
