/*
 * Exercises the rules for signing in and registering: email and password checks, session tokens,
 * password hashes, and the throttle that slows guessing down. The throttle tests run LoginThrottle
 * over a real SQLite file in a temporary directory of its own, which ThrottleDatabase creates and
 * removes. Time is passed in as an argument, so the tests move hours ahead by adding to a fixed
 * start and never sleep. The throttle keeps state between calls, and an admitted attempt can
 * itself use up a place, so the order of the expectations within a test matters.
 */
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
  // checkEmail and checkPassword return a message when the input is refused and an empty result
  // when it is fine, so EXPECT_TRUE here means "refused".
  for (const char* bad : {"", "ann", "@x.com", "ann@", "a@b@c", "a b@c.d"}) EXPECT_TRUE(checkEmail(bad)) << bad;
  EXPECT_FALSE(checkEmail("ann@example.com"));
  EXPECT_EQ(checkPassword("1234567"), "密码至少需要 8 位");
  EXPECT_FALSE(checkPassword("12345678"));
  EXPECT_FALSE(checkPassword("八个字的中文密码"));  // counted in characters, not bytes
  // Four characters but 12 bytes in UTF-8: a check that counted bytes against the minimum of 8
  // would let this one through.
  EXPECT_TRUE(checkPassword("密码密码"));
  EXPECT_EQ(defaultNameFor("ann@example.com"), "ann");
}

TEST(SessionTokenTest, TokensAndBearerHeaders) {
  // sodium_init returns 0 the first time, 1 when the library is already initialised and -1 on
  // failure, so running after another test must also pass.
  ASSERT_GE(sodium_init(), 0);
  const auto token = newSessionToken();
  EXPECT_EQ(token.size(), 64u);
  EXPECT_NE(token, newSessionToken());
  // The hash has to be repeatable, or a token presented later could not be matched with a hash
  // kept earlier.
  EXPECT_EQ(hashToken(token), hashToken(token));
  EXPECT_NE(hashToken(token), token);
  EXPECT_EQ(bearerToken("Bearer abc"), "abc");
  // The scheme matches in either case, and spaces around the token are dropped. A scheme with
  // nothing behind it counts as no token, not as an empty one.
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

using std::chrono::seconds;

// A throttle over a real database, as the service keeps its counts.
class ThrottleDatabase {
 public:
  // dir_ must stay declared before storage_: members are initialised in declaration order, and
  // prepared(dir_) reads the finished path.
  ThrottleDatabase()
      : dir_(std::filesystem::temp_directory_path() /
             ("tovani-throttle-" + std::to_string(getpid()) + "-" + std::to_string(next_++))),
        storage_(prepared(dir_)) {}
  ~ThrottleDatabase() { std::filesystem::remove_all(dir_); }
  LoginAttemptStore& store() { return storage_.store().loginAttempts; }

 private:
  // Static because it runs while the object is still being built. The directory has to exist
  // before the database is opened, as SQLite does not create missing parent directories.
  static std::string prepared(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    return (dir / "tovani.db").string();
  }
  // Together with the process id this gives each instance its own directory, both within one run
  // and between test processes running side by side.
  static inline int next_ = 0;
  std::filesystem::path dir_;
  SqliteStorage storage_;
};

class LoginThrottleTest : public ::testing::Test {
 protected:
  // n failures on `account` from `address`, all at `when`.
  void fail(const std::string& account, const std::string& address, int n, LoginThrottle::Clock::time_point when) {
    for (int i = 0; i < n; ++i) throttle.recordFailure(account, address, when);
  }

  // Declared before throttle, so the store exists when the throttle is built and is destroyed
  // after it.
  ThrottleDatabase database;
  LoginThrottle throttle{database.store()};
  const LoginThrottle::Clock::time_point start = LoginThrottle::Clock::now();
};

TEST_F(LoginThrottleTest, LocksAnAccountOnlyForTheAddressThatGuessed) {
  // Four failures still leave the door open; the fifth locks this pair of account and address for
  // 30 seconds.
  fail("ann", "10.0.0.1", 4, start);
  EXPECT_EQ(throttle.admitSignIn("ann", "10.0.0.1", start), std::nullopt);
  fail("ann", "10.0.0.1", 1, start);
  EXPECT_EQ(throttle.admitSignIn("ann", "10.0.0.1", start), 30);
  EXPECT_EQ(throttle.admitSignIn("ann", "10.0.0.2", start), std::nullopt);  // the owner elsewhere
  EXPECT_EQ(throttle.admitSignIn("bob", "10.0.0.1", start), std::nullopt);

  // One second past the 30-second lock. The streak survives the lock's end, so a single further
  // failure locks again at once, where a new streak would need five.
  const auto later = start + seconds(31);
  EXPECT_EQ(throttle.admitSignIn("ann", "10.0.0.1", later), std::nullopt);
  fail("ann", "10.0.0.1", 1, later);
  EXPECT_EQ(throttle.admitSignIn("ann", "10.0.0.1", later), 60);  // doubled
  throttle.recordSuccess("ann", "10.0.0.1", later);
  EXPECT_EQ(throttle.admitSignIn("ann", "10.0.0.1", later), std::nullopt);

  // A streak a day old is forgotten: the next failure starts a new one.
  fail("bob", "10.0.0.1", 4, start);
  // Four old failures plus this one would make five and lock the account; with the old streak
  // dropped the count is only one.
  const auto nextDay = start + std::chrono::hours(24) + std::chrono::minutes(1);
  fail("bob", "10.0.0.1", 1, nextDay);
  EXPECT_EQ(throttle.admitSignIn("bob", "10.0.0.1", nextDay), std::nullopt);
}

TEST_F(LoginThrottleTest, OneAddressCannotWorkThroughManyAccounts) {
  // One failure per account keeps each account far from its own limit of five, so the refusal
  // below can come only from the address's total of 30.
  for (int i = 0; i < 30; ++i) fail("user" + std::to_string(i), "10.0.0.9", 1, start);
  EXPECT_EQ(throttle.admitSignIn("fresh", "10.0.0.9", start), 10);
  EXPECT_EQ(throttle.admitSignIn("fresh", "10.0.0.8", start), std::nullopt);
  EXPECT_EQ(throttle.admitSignIn("fresh", "10.0.0.9", start + seconds(10)), std::nullopt);
  // One IPv6 subscriber is one /64 network, however many addresses it uses.
  for (int i = 0; i < 30; ++i) fail("user" + std::to_string(i), "2001:db8:1:2::" + std::to_string(i + 1), 1, start);
  // This address recorded no failure itself but shares the first four groups with those that did;
  // the next one differs in the fourth group and is unaffected.
  EXPECT_NE(throttle.admitSignIn("fresh", "2001:db8:1:2:ffff::1", start), std::nullopt);
  EXPECT_EQ(throttle.admitSignIn("fresh", "2001:db8:1:3::1", start), std::nullopt);
}

TEST_F(LoginThrottleTest, GuessingFromManyAddressesSlowsTheAccountDownButSparesKnownAddresses) {
  throttle.recordSuccess("ann", "10.9.9.9", start);  // the owner's usual address
  for (int i = 0; i < 20; ++i) fail("ann", "10.1.0." + std::to_string(i), 1, start);
  // This admission takes the account's free slot, so the next unknown address at the same moment
  // is told to wait 5 seconds. Swapping the two lines would break the test.
  EXPECT_EQ(throttle.admitSignIn("ann", "10.2.0.1", start), std::nullopt);
  EXPECT_EQ(throttle.admitSignIn("ann", "10.2.0.2", start), 5);  // spaced out, not locked
  EXPECT_EQ(throttle.admitSignIn("ann", "10.2.0.2", start + seconds(5)), std::nullopt);
  EXPECT_EQ(throttle.admitSignIn("ann", "10.9.9.9", start), std::nullopt);
  EXPECT_EQ(throttle.admitSignIn("bob", "10.2.0.3", start), std::nullopt);
  // Failures fade: without new ones the slow-down ends.
  const auto quiet = start + seconds(60 * 20);
  EXPECT_EQ(throttle.admitSignIn("ann", "10.2.0.4", quiet), std::nullopt);
  // The second call is the telling one: while the slow-down lasted, a second stranger at the same
  // moment had to wait.
  EXPECT_EQ(throttle.admitSignIn("ann", "10.2.0.5", quiet), std::nullopt);
}

TEST(RegistrationThrottleTest, AFewAccountsPerAddressAndHour) {
  LoginThrottle::Settings settings;
  settings.registrationsPerHour = 3;
  ThrottleDatabase database;
  LoginThrottle throttle(database.store(), settings);
  const auto start = LoginThrottle::Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(throttle.admitRegistration("10.0.0.1", start), std::nullopt);
  // Three per hour means one place comes back every 3600 / 3 = 1200 seconds, rather than all three
  // when the hour is over.
  EXPECT_EQ(throttle.admitRegistration("10.0.0.1", start), 1200);
  EXPECT_EQ(throttle.admitRegistration("10.0.0.2", start), std::nullopt);
  EXPECT_EQ(throttle.admitRegistration("10.0.0.1", start + seconds(1200)), std::nullopt);
  // The admission just above used the one place that had come back, so the same moment is refused
  // again.
  EXPECT_NE(throttle.admitRegistration("10.0.0.1", start + seconds(1200)), std::nullopt);
}

TEST(ThrottleKeyTest, IPv6AddressesCountByTheirNetwork) {
  EXPECT_EQ(throttleKey("192.0.2.7"), "192.0.2.7");
  EXPECT_EQ(throttleKey("2001:db8:1:2:3:4:5:6"), "2001:db8:1:2::/64");
  // Text that does not parse as an address serves as its own key instead of failing.
  EXPECT_EQ(throttleKey("not an address"), "not an address");
}

}  // namespace
}  // namespace tovani
