#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tovani::testing {

// The test's own connection to a running service's database (SQLite or
// PostgreSQL, whichever the test runs on), for faults no request can cause: a
// write that fails, or the write lock held while requests arrive.
class Database {
 public:
  explicit Database(const std::filesystem::path& dataDir);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // SQL both databases understand.
  void exec(const std::string& sql);
  // The first column of the first row, or "" when there is none.
  std::string text(const std::string& sql);
  // Takes the lock every writer of project content needs, in a transaction of
  // this connection, until commit().
  void holdWrites();
  void commit();
  // Makes every UPDATE of the table fail, as a full disk would.
  void failUpdatesOf(const std::string& table);

  class Dialect;

 private:
  std::unique_ptr<Dialect> dialect_;
};

}  // namespace tovani::testing
