/*
 * Declares one class that keeps users, sessions and projects in a single SQLite database. Unlike
 * the stores split by feature, it opens and owns its connection pool.
 */
#pragma once

#include <string>

#include "storage/sqlite/connection.h"
#include "storage/store.h"

namespace tovani {

class SqliteStore : public Store {
 public:
  explicit SqliteStore(const std::string& databasePath);

  // Gives nullopt when the email key is taken.
  std::optional<User> createUser(const NewUser& user) override;
  std::optional<User> findUserByEmailKey(std::string_view emailKey) override;
  std::optional<User> findUserById(std::string_view userId) override;
  // Ends the user's sessions except the one whose token hash is passed last.
  void changePassword(std::string_view userId, std::string_view passwordHash,
                      std::string_view keepTokenHash) override;

  void createSession(std::string_view tokenHash, std::string_view userId) override;
  std::optional<User> findSessionUser(std::string_view tokenHash) override;
  void deleteSession(std::string_view tokenHash) override;

  std::vector<Project> listProjects(std::string_view ownerId) override;
  Project createProject(std::string_view ownerId, const NewProject& project) override;
  std::optional<Project> findProject(std::string_view ownerId, std::string_view projectId) override;

 private:
  // The methods share this pool and keep no other state between calls.
  sqlite::ConnectionPool pool_;
};

}  // namespace tovani
