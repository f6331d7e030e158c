/*
 * Checks the limits on signing in, registering and keeping a session. Different loopback
 * addresses, set with sendFrom, let one machine appear as many callers, which matters because the
 * limits on guesses and registrations go by address. The flood test instead aims at a bound shared
 * by all addresses and measures whether other requests stay quick. The session tests start the
 * service themselves, each with its own short limit, and let real time pass, so their sleeps are
 * chosen to fall clearly on one side of that limit.
 */
#include <atomic>
#include <regex>
#include <thread>

#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

using namespace std::chrono_literals;
namespace json = boost::json;

using SignInLimitsTest = ServiceTest;

// A new client for each call carries over no token, so an answer depends only on the address, the
// email, the password and what the service remembers.
HttpResponse loginFrom(const std::string& origin, const std::string& address, const std::string& email,
                       const std::string& password) {
  ApiClient client(origin);
  client.sendFrom(address);
  return client.post("/auth/login", {{"email", email}, {"password", password}});
}

TEST_F(SignInLimitsTest, TheOwnerStillSignsInFromAnotherAddressDuringAGuessingRun) {
  anonymous().registerUser("owner@example.com", "the right one");
  std::vector<long> guesses;
  for (int i = 0; i < 7; ++i) {
    guesses.push_back(loginFrom(server().origin(), "127.0.0.2", "owner@example.com", "guess " + std::to_string(i)).status);
  }
  // Five wrong passwords are answered as such; from the sixth on the address is locked out for
  // this account.
  EXPECT_EQ(guesses, (std::vector<long>{401, 401, 401, 401, 401, 429, 429}));
  // Even the right password is refused during the lock, so a guesser cannot learn from the answer
  // that it was found.
  const auto locked = loginFrom(server().origin(), "127.0.0.2", "owner@example.com", "the right one");
  EXPECT_EQ(locked.status, 429);
  EXPECT_NE(locked.errorMessage().find("登录失败次数过多，请 "), std::string::npos) << locked.errorMessage();

  EXPECT_EQ(loginFrom(server().origin(), "127.0.0.3", "owner@example.com", "the right one").status, 200);
}

TEST_F(SignInLimitsTest, OneAddressCreatesOnlySoManyAccountsAnHour) {
  // At 2 an hour, two registrations pass at once and the next is due after 3600 / 2 = 1800 s. The
  // pattern below accepts 1700 to 1800, which leaves up to 100 s for the first two.
  restart({"--registrations-per-hour", "2"});
  auto registerFrom = [&](const std::string& address, const std::string& email) {
    ApiClient client(server().origin());
    client.sendFrom(address);
    return client.post("/auth/register", {{"name", "新人"}, {"email", email}, {"password", "password123"}});
  };
  EXPECT_EQ(registerFrom("127.0.0.4", "a@example.com").status, 200);
  EXPECT_EQ(registerFrom("127.0.0.4", "b@example.com").status, 200);
  const auto third = registerFrom("127.0.0.4", "c@example.com");
  EXPECT_EQ(third.status, 429);
  // One more each half hour: the wait is that, less the moments the first two took.
  EXPECT_TRUE(std::regex_match(third.errorMessage(), std::regex("注册过于频繁，请 (17[0-9][0-9]|1800) 秒后再试")))
      << third.errorMessage();
  // The email refused a moment ago works from another address: the limit belongs to the address,
  // and the refusal did not use up the email.
  EXPECT_EQ(registerFrom("127.0.0.5", "c@example.com").status, 200);
}

TEST_F(SignInLimitsTest, AFloodOfSignInsNeverHoldsUpOtherRequests) {
  // Shared by all the flood threads without a lock, hence atomic. They are captured by reference,
  // so the threads must be joined before the test returns.
  std::atomic<bool> flooding = true;
  std::atomic<int> unexpected = 0;
  std::atomic<int> turnedAway = 0;
  std::vector<std::thread> flood;
  for (int i = 0; i < 48; ++i) {
    // i is captured by value because the loop changes it while the threads are starting.
    flood.emplace_back([&, i] {
      // Each from its own address, so that only the pool's bound stops them.
      const std::string address = "127.0.1." + std::to_string(i + 1);
      while (flooding) {
        const auto answer = loginFrom(server().origin(), address, "nobody" + std::to_string(i) + "@example.com",
                                      "password123");
        // Only the message for too many sign-ins at once counts as turned away; a 429 with other
        // words ends up in unexpected.
        if (answer.status == 429 && answer.errorMessage() == "登录请求过多，请稍后再试") {
          ++turnedAway;
        } else if (answer.status != 401) {
          ++unexpected;
        }
      }
    });
  }
  std::this_thread::sleep_for(300ms);
  auto slowest = 0ms;
  for (int i = 0; i < 20; ++i) {
    const auto started = std::chrono::steady_clock::now();
    // EXPECT and not ASSERT: returning from here would destroy threads that are still joinable,
    // which ends the whole test program.
    EXPECT_EQ(anonymous().get("/health").status, 200);
    slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started));
    std::this_thread::sleep_for(50ms);
  }
  // Must come before the joins, as the threads loop until it is false.
  flooding = false;
  for (auto& thread : flood) thread.join();
  EXPECT_LT(slowest, 1000ms);
  // Shows that the flood really reached the bound; without that, quick health answers would prove
  // little.
  EXPECT_GT(turnedAway, 0);
  EXPECT_EQ(unexpected, 0);
}

class SessionEndTest : public ServiceTest {
 protected:
  // Left empty so that no service is running yet when a test calls start with its own options.
  void SetUp() override {}
};

// The busy session is used every 600 ms, well within the 2 s allowed, while the idle one rests for
// 5 * 600 = 3000 ms. The busy one outlives 2 s as well, so only its use can have kept it alive.
TEST_F(SessionEndTest, UnusedSessionsEndAndAreRemovedWhileUseKeepsOthersAlive) {
  start({"--session-idle", "2"});
  ApiClient idle = signedIn("idle@example.com");
  ApiClient busy = signedIn("busy@example.com");
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(600ms);
    ASSERT_EQ(busy.get("/auth/me").status, 200) << "after " << (i + 1) * 600 << " ms";
  }
  const auto expired = idle.get("/projects");
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.errorMessage(), "登录已过期，请重新登录");
  // Removed, not only refused: under a longer idle time it stays gone.
  restart();
  EXPECT_EQ(ApiClient(server().origin(), idle.token()).get("/auth/me").status, 401);
  // The busy session survives the restart, so the 401 for the idle one is not just an effect of
  // restarting.
  EXPECT_EQ(ApiClient(server().origin(), busy.token()).get("/auth/me").status, 200);
}

TEST_F(SessionEndTest, SessionsEndAfterTheirLifetimeHoweverMuchTheyAreUsed) {
  start({"--session-lifetime", "2"});
  ApiClient user = signedIn("short@example.com");
  const auto started = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - started < 1500ms) {
    ASSERT_EQ(user.get("/auth/me").status, 200);
    std::this_thread::sleep_for(250ms);
  }
  // At least 1500 + 800 = 2300 ms have then passed since the sign-in, beyond the lifetime of 2 s,
  // though the session was in steady use until shortly before.
  std::this_thread::sleep_for(800ms);
  EXPECT_EQ(user.get("/auth/me").status, 401);
}

}  // namespace
}  // namespace tovani::testing
