#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "auth/login_throttle.h"
#include "storage/sqlite/connection.h"
#include "storage/sqlite/sqlite_storage.h"

namespace tovani {
namespace {

// A database last opened by a release that ended with the session expiry step
// (before task claims and shared sign-in counts) opens and keeps its sessions.
TEST(SqliteSchemaTest, ADatabaseFromBeforeTaskClaimsAndSharedThrottlingIsBroughtUpToDate) {
  const auto dir = std::filesystem::temp_directory_path() / ("tovani-schema-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "tovani.db").string();
  std::string userId;
  {
    SqliteStorage storage(path);
    userId = storage.store().accounts.createUser({"ann", "ann@example.com", "ann@example.com", "hash"})->id;
    storage.store().accounts.createSession("token-hash", userId);
  }
  {
    // Undoes the two newest steps, leaving the database as that release left it.
    sqlite::Connection db(path);
    db.exec("DROP TABLE throttle_records");
    db.exec("ALTER TABLE generation_tasks DROP COLUMN claimed_by");
    db.exec("ALTER TABLE generation_tasks DROP COLUMN lease_until");
    auto version = db.prepare("PRAGMA user_version");
    ASSERT_TRUE(version.step());
    const auto steps = version.integer(0);
    db.exec("PRAGMA user_version = " + std::to_string(steps - 2));
  }
  {
    SqliteStorage storage(path);
    const auto user = storage.store().accounts.findSessionUser("token-hash");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->id, userId);
    LoginThrottle::Settings settings;
    settings.registrationsPerHour = 1;
    LoginThrottle throttle(storage.store().loginAttempts, settings);
    EXPECT_EQ(throttle.admitRegistration("10.0.0.1"), std::nullopt);
    EXPECT_NE(throttle.admitRegistration("10.0.0.1"), std::nullopt);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tovani
