/*
 * Declares the SQLite store for projects. Its methods share no state but the connection pool,
 * which is held by reference.
 */
#pragma once

#include "storage/project_store.h"
#include "storage/sqlite/connection.h"

namespace tovani {

class SqliteProjectStore : public ProjectStore {
 public:
  explicit SqliteProjectStore(sqlite::ConnectionPool& pool) : pool_(pool) {}

  std::vector<Project> listProjects(std::string_view ownerId) override;
  Project createProject(std::string_view ownerId, const NewProject& project) override;
  std::optional<Project> findProject(std::string_view ownerId, std::string_view projectId) override;

 private:
  // Not owned: the pool has to be constructed before this store and destroyed after it.
  sqlite::ConnectionPool& pool_;
};

}  // namespace tovani
