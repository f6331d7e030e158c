#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace tovani::testing {

// The test's own connection to a running service's database, for faults no
// request can cause: a trigger that makes a write fail, or a write lock held
// while requests arrive.
class Database {
 public:
  explicit Database(const std::filesystem::path& dataDir);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void exec(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace tovani::testing
