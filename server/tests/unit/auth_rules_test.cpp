#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <filesystem>

#include "auth/account_rules.h"
#include "auth/login_throttle.h"
#include "auth/password.h"
#include "auth/session_token.h"
#include "storage/sqlite/sqlite_storage.h"

namespace tovani {
namespace {

TEST(AccountRulesTest, EmailsAndPasswords) {
  EXPECT_EQ(emailKey("  Ann@Example.COM "), "ann@example.com");
  for (const char* bad : {"", "ann", "@x.com", "ann@", "a@b@c", "a b@c.d"}) EXPECT_TRUE(checkEmail(bad)) << bad;
  EXPECT_FALSE(checkEmail("ann@example.com"));
  EXPECT_EQ(checkPassword("1234567"), "密码至少需要 8 位");
  EXPECT_FALSE(checkPassword("12345678"));
  EXPECT_FALSE(checkPassword("八个字的中文密码"));  // counted in characters, not bytes
  EXPECT_TRUE(checkPassword("密码密码"));
  EXPECT_EQ(defaultNameFor("ann@example.com"), "ann");
}

TEST(SessionTokenTest, TokensAndBearerHeaders) {
  ASSERT_GE(sodium_init(), 0);
  const auto token = newSessionToken();
  EXPECT_EQ(token.size(), 64u);
  EXPECT_NE(token, newSessionToken());
  EXPECT_EQ(hashToken(token), hashToken(token));
  EXPECT_NE(hashToken(token), token);
  EXPECT_EQ(bearerToken("Bearer abc"), "abc");
  EXPECT_EQ(bearerToken("bearer  abc "), "abc");
  EXPECT_EQ(bearerToken("Bearer "), std::nullopt);
  EXPECT_EQ(bearerToken("Basic abc"), std::nullopt);
}

TEST(PasswordTest, HashesVerifyOnlyTheirPassword) {
  ASSERT_GE(sodium_init(), 0);
  const auto hash = hashPassword("correct horse");
  EXPECT_TRUE(verifyPassword(hash, "correct horse"));
  EXPECT_FALSE(verifyPassword(hash, "correct horsE"));
  EXPECT_NE(hash.find("argon2id"), std::string::npos);
}

TEST(LoginThrottleTest, LockLengthGrowsWithEachFailureUpToALimit) {
  const std::pair<std::int64_t, long> cases[] = {{0, 0}, {4, 0}, {5, 30}, {6, 60}, {9, 480}, {10, 900}, {400, 900}};
  for (const auto& [failures, seconds] : cases) {
    EXPECT_EQ(LoginThrottle::lockAfter(failures).count(), seconds) << failures;
  }
}

// Over a real database, as the service keeps the count.
TEST(LoginThrottleTest, LocksAfterRepeatedFailuresAndForgetsOldStreaks) {
  const auto dir = std::filesystem::temp_directory_path() / ("tovani-throttle-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    SqliteStorage storage((dir / "tovani.db").string());
    LoginThrottle throttle(storage.store().loginAttempts);
    const auto start = LoginThrottle::Clock::now();
    for (int i = 0; i < LoginThrottle::kFreeAttempts - 1; ++i) throttle.recordFailure("a", start);
    EXPECT_EQ(throttle.lockedFor("a", start), std::nullopt);
    throttle.recordFailure("a", start);
    EXPECT_EQ(throttle.lockedFor("a", start), 30);
    EXPECT_EQ(throttle.lockedFor("b", start), std::nullopt);  // other accounts are not affected
    const auto later = start + std::chrono::seconds(31);
    EXPECT_EQ(throttle.lockedFor("a", later), std::nullopt);
    throttle.recordFailure("a", later);
    EXPECT_EQ(throttle.lockedFor("a", later), 60);
    throttle.recordSuccess("a");
    EXPECT_EQ(throttle.lockedFor("a", later), std::nullopt);

    for (int i = 0; i < LoginThrottle::kFreeAttempts; ++i) throttle.recordFailure("c", start);
    const auto nextDay = start + LoginThrottle::kMemory + std::chrono::minutes(1);
    throttle.recordFailure("c", nextDay);
    EXPECT_EQ(throttle.lockedFor("c", nextDay), std::nullopt);  // a new streak, not the sixth failure
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tovani
