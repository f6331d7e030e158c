/*
 * Exercises registration, sign-in, sign-out, password change and lockout through the HTTP API of a
 * running server. A client object carries the token of one session, so two clients on one account
 * stand for two sessions, and what one does can be observed through the other. Replies are checked
 * by status and often by their exact Chinese text, so rewording a message on the server means
 * changing it here too. Two tests go beyond replies: one compares response times, the other
 * restarts the server.
 */
#include <chrono>

#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

namespace json = boost::json;
using AuthTest = ServiceTest;

// The role depends on the order of registration, so this needs a service without accounts at the
// start. The address comes back with the capitals it was typed with.
TEST_F(AuthTest, FirstAccountIsAdminLaterOnesCreators) {
  ApiClient first = anonymous();
  const auto admin = first.registerUser("Boss@Example.com", "password123", "老板");
  EXPECT_EQ(admin.at("role"), "admin");
  EXPECT_EQ(admin.at("name"), "老板");
  EXPECT_EQ(admin.at("email"), "Boss@Example.com");

  ApiClient second = anonymous();
  EXPECT_EQ(second.registerUser("writer@example.com").at("role"), "creator");

  const auto me = first.get("/auth/me");
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.json().at("user").at("id"), admin.at("id"));
}

TEST_F(AuthTest, RegistrationRules) {
  anonymous().registerUser("taken@example.com");
  // The first row differs from the registered address only in case and surrounding spaces and
  // still collides, so addresses are normalised before they are compared. A number as e-mail and a
  // missing e-mail both count as a malformed request, not as an invalid address.
  const struct {
    json::object body;
    long status;
    const char* message;
  } cases[] = {
      {{{"name", "x"}, {"email", "  TAKEN@example.com "}, {"password", "password123"}}, 409, "该邮箱已注册"},
      {{{"name", "x"}, {"email", "new@example.com"}, {"password", "short"}}, 400, "密码至少需要 8 位"},
      {{{"name", "x"}, {"email", "not-an-email"}, {"password", "password123"}}, 400, "请输入有效的邮箱地址"},
      {{{"name", "x"}, {"email", 5}, {"password", "password123"}}, 400, "请求格式不正确"},
      {{{"name", "x"}, {"password", "password123"}}, 400, "请求格式不正确"},
  };
  for (const auto& c : cases) {
    const auto response = anonymous().post("/auth/register", c.body);
    EXPECT_EQ(response.status, c.status) << json::serialize(c.body);
    EXPECT_EQ(response.errorMessage(), c.message);
  }
  // An empty nickname is accepted and named after the e-mail.
  ApiClient unnamed = anonymous();
  // The part before the @ becomes the name.
  EXPECT_EQ(unnamed.registerUser("lin@example.com", "password123", "").at("name"), "lin");
}

TEST_F(AuthTest, SignInSignOutAndBadTokens) {
  anonymous().registerUser("ann@example.com", "password123");
  ApiClient client = anonymous();
  const auto wrong = client.post("/auth/login", {{"email", "ann@example.com"}, {"password", "wrongpass1"}});
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(wrong.errorMessage(), "邮箱或密码错误");
  const auto unknown = client.post("/auth/login", {{"email", "nobody@example.com"}, {"password", "password123"}});
  // An unknown address gets the same text as a wrong password, so the reply does not tell which
  // accounts exist.
  EXPECT_EQ(unknown.errorMessage(), "邮箱或密码错误");

  // Sign-in ignores case and the leading space, in line with the duplicate check at registration.
  const auto ok = client.post("/auth/login", {{"email", " ANN@example.com"}, {"password", "password123"}});
  ASSERT_EQ(ok.status, 200);
  client.setToken(std::string(ok.json().at("token").as_string()));
  EXPECT_EQ(client.get("/auth/me").status, 200);

  EXPECT_EQ(client.send("POST", "/auth/logout", std::nullopt).status, 200);
  // The client still sends its old token, so the 401 comes from the server having ended the
  // session.
  const auto after = client.get("/auth/me");
  EXPECT_EQ(after.status, 401);
  EXPECT_EQ(after.errorMessage(), "登录已过期，请重新登录");

  // Covers an unknown token, a different scheme and no Authorization header at all.
  for (const char* header : {"Authorization: Bearer nonsense", "Authorization: Basic abc", "X-Nothing: 1"}) {
    EXPECT_EQ(anonymous().send("GET", "/auth/me", std::nullopt, {header}).status, 401) << header;
  }
}

TEST_F(AuthTest, PasswordChangeEndsOtherSessionsOnly) {
  ApiClient current = anonymous();
  current.registerUser("ann@example.com", "password123");
  ApiClient other = anonymous();
  // Signing in again opens a second session beside the one from registration.
  const auto login = other.post("/auth/login", {{"email", "ann@example.com"}, {"password", "password123"}});
  other.setToken(std::string(login.json().at("token").as_string()));

  const auto wrongCurrent = current.put("/auth/password", {{"currentPassword", "nope-nope"}, {"newPassword", "newpassword1"}});
  // The session itself is valid and only a field is wrong, hence 400; a 401 would mean that the
  // user is signed out.
  EXPECT_EQ(wrongCurrent.status, 400);
  EXPECT_EQ(wrongCurrent.errorMessage(), "当前密码不正确");
  EXPECT_EQ(other.get("/auth/me").status, 200);  // a refused change ends nothing

  // The current password is right here, so only the length rule can refuse the change.
  const auto weak = current.put("/auth/password", {{"currentPassword", "password123"}, {"newPassword", "short"}});
  EXPECT_EQ(weak.errorMessage(), "密码至少需要 8 位");

  // From here on the session that made the change goes on, the other one is gone, and only the new
  // password signs in.
  ASSERT_EQ(current.put("/auth/password", {{"currentPassword", "password123"}, {"newPassword", "newpassword1"}}).status, 200);
  EXPECT_EQ(current.get("/auth/me").status, 200);
  EXPECT_EQ(other.get("/auth/me").status, 401);
  EXPECT_EQ(anonymous().post("/auth/login", {{"email", "ann@example.com"}, {"password", "password123"}}).status, 401);
  EXPECT_EQ(anonymous().post("/auth/login", {{"email", "ann@example.com"}, {"password", "newpassword1"}}).status, 200);
}

TEST_F(AuthTest, RepeatedFailuresLockTheAccountForAWhile) {
  anonymous().registerUser("ann@example.com", "password123");
  ApiClient client = anonymous();
  auto attempt = [&](const char* password) {
    return client.post("/auth/login", {{"email", "ann@example.com"}, {"password", password}});
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(attempt("wrong-password").status, 401);
  // The sixth attempt has the right password and still gets 429, so the lock takes precedence over
  // a correct password.
  const auto locked = attempt("password123");
  EXPECT_EQ(locked.status, 429);
  EXPECT_NE(locked.errorMessage().find("秒后再试"), std::string::npos);
  // Other accounts are not affected.
  anonymous().registerUser("bob@example.com", "password123");
  // The same client object is used, which shows that the lock belongs to the account and not to
  // the caller.
  EXPECT_EQ(client.post("/auth/login", {{"email", "bob@example.com"}, {"password", "password123"}}).status, 200);
}

TEST_F(AuthTest, WrongPasswordsAreNotAnsweredFasterThanRightOnes) {
  anonymous().registerUser("ann@example.com", "password123");
  // Measures the whole round trip on a steady clock, which adjustments of the system time do not
  // disturb.
  auto timeOf = [&](const char* email, const char* password) {
    const auto start = std::chrono::steady_clock::now();
    anonymous().post("/auth/login", {{"email", email}, {"password", password}});
    return std::chrono::steady_clock::now() - start;
  };
  // One sample of each is taken, so the bound is loose: if the right password takes 90 ms, the
  // unknown address must take more than 30 ms.
  const auto right = timeOf("ann@example.com", "password123");
  const auto unknown = timeOf("ghost@example.com", "password123");
  // Both verify a full argon2id hash; an unknown e-mail must not be a shortcut.
  EXPECT_GT(unknown, right / 3);
}

TEST_F(AuthTest, SessionsSurviveARestart) {
  ApiClient client = anonymous();
  client.registerUser("ann@example.com");
  restart();
  // The origin is read again after the restart and only the token is carried over, so the session
  // must have been kept in lasting storage.
  ApiClient again(server().origin(), client.token());
  EXPECT_EQ(again.get("/auth/me").status, 200);
}

}  // namespace
}  // namespace tovani::testing
