#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tovani::testing {

// The database behind a test's services. By default SQLite in the data
// directory, as a user gets it. When TOVANI_TEST_POSTGRES names a running
// cluster (the link tools/postgres/cluster.sh made), a PostgreSQL database of
// the test's own instead, dropped again afterwards, with the secret key file
// that PostgreSQL needs.
class TestBackend {
 public:
  // `root` is the test's temporary folder; services keep their data in root/data.
  explicit TestBackend(const std::filesystem::path& root);
  ~TestBackend();
  TestBackend(const TestBackend&) = delete;
  TestBackend& operator=(const TestBackend&) = delete;

  static bool postgres();
  // The options that point a service at the database (none for SQLite).
  const std::vector<std::string>& serverArgs() const { return args_; }
  // Where the Database helper finds the database of a data directory.
  static std::filesystem::path urlFileFor(const std::filesystem::path& dataDir);

 private:
  std::string name_;  // the PostgreSQL database, empty for SQLite
  std::vector<std::string> args_;
};

}  // namespace tovani::testing
