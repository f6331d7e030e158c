#pragma once

#include "storage/login_attempt_store.h"
#include "storage/sqlite/connection.h"

namespace tovani {

class SqliteLoginAttemptStore : public LoginAttemptStore {
 public:
  explicit SqliteLoginAttemptStore(sqlite::ConnectionPool& pool) : pool_(pool) {}

  std::optional<std::int64_t> lockedUntil(std::string_view accountKey) override;
  void recordFailure(std::string_view accountKey, std::int64_t now, std::int64_t forgetBefore,
                     const std::function<std::int64_t(std::int64_t failures)>& lockEnd) override;
  void clearFailures(std::string_view accountKey) override;

 private:
  sqlite::ConnectionPool& pool_;
};

}  // namespace tovani
