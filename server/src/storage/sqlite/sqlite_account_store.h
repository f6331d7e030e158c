/*
 * Declares the SQLite account store, whose methods each lease a connection from a shared pool and
 * which applies the same session limits for its whole life.
 */
#pragma once

#include "storage/account_store.h"
#include "storage/sqlite/connection.h"

namespace tovani {

class SqliteAccountStore : public AccountStore {
 public:
  SqliteAccountStore(sqlite::ConnectionPool& pool, SessionLimits limits) : pool_(pool), limits_(limits) {}

  std::optional<User> createUser(const NewUser& user) override;
  std::optional<User> findUserByEmailKey(std::string_view emailKey) override;
  void changePassword(std::string_view userId, std::string_view passwordHash,
                      std::string_view keepTokenHash) override;

  void createSession(std::string_view tokenHash, std::string_view userId) override;
  std::optional<User> findSessionUser(std::string_view tokenHash) override;
  void deleteSession(std::string_view tokenHash) override;

 private:
  // Held by reference, so the pool must outlive the store.
  sqlite::ConnectionPool& pool_;
  const SessionLimits limits_;
};

}  // namespace tovani
