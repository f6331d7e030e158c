/*
 * Checks the two ways a client can hold a session: browser pages get it in a cookie that scripts
 * cannot read, other clients get a bearer token in the body. A request header chooses between them
 * at sign-in, and the same header must accompany a write that is authenticated by the cookie. The
 * tests build raw requests because they need control over the exact headers sent and received.
 */
#include <regex>

#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

using CookieSessionTest = ServiceTest;

// At registration and sign-in this asks for a cookie in place of a token; on later writes it shows
// that the page's own code sent the request.
const std::string kPage = "X-Tovani-Session: cookie";

TEST_F(CookieSessionTest, BrowserPagesGetTheSessionAsACookieThatOnlyTheirOwnRequestsCanUse) {
  const std::string api = server().origin() + "/api";
  const auto registered = httpRequest(
      "POST", api + "/auth/register",
      R"({"name":"网页用户","email":"web@example.com","password":"password123"})",
      {"Content-Type: application/json", kPage});
  ASSERT_EQ(registered.status, 200) << registered.body;
  EXPECT_EQ(registered.json().at("token"), "cookie");  // the credential itself never reaches the page
  std::smatch found;
  const std::string setCookie = registered.header("set-cookie");
  // regex_match must cover the whole header. Group 1 is the credential, 64 hex digits or 256 bits,
  // and group 2 the attributes.
  ASSERT_TRUE(std::regex_match(setCookie, found, std::regex("tovani_session=([0-9a-f]{64}); (.*)"))) << setCookie;
  // 7776000 seconds are 90 days. The comparison is exact, so a changed or reordered attribute
  // fails here.
  EXPECT_EQ(found[2].str(), "Path=/api; HttpOnly; SameSite=Strict; Max-Age=7776000");
  const std::string cookie = "Cookie: tovani_session=" + found[1].str();

  // Reading needs only the cookie; the page header is left out on purpose.
  EXPECT_EQ(httpRequest("GET", api + "/auth/me", std::nullopt, {cookie}).status, 200);
  // A form of another site can send the cookie along (in older browsers), never the header.
  const auto forged = httpRequest("POST", api + "/projects", R"({"name":"伪造","type":"漫剧"})",
                                  {"Content-Type: application/json", cookie});
  EXPECT_EQ(forged.status, 403);
  EXPECT_EQ(forged.errorMessage(), "请求来源无法验证，请刷新页面后重试");
  EXPECT_EQ(httpRequest("POST", api + "/projects", R"({"name":"网页项目","type":"漫剧"})",
                        {"Content-Type: application/json", cookie, kPage})
                .status,
            201);

  const auto signedOut = httpRequest("POST", api + "/auth/logout", std::nullopt, {cookie, kPage});
  EXPECT_EQ(signedOut.status, 200);
  // Max-Age=0 makes the browser drop its cookie. The old value is then sent again by hand to show
  // that the session has ended on the server too.
  EXPECT_EQ(signedOut.header("set-cookie"), "tovani_session=; Path=/api; HttpOnly; SameSite=Strict; Max-Age=0");
  EXPECT_EQ(httpRequest("GET", api + "/auth/me", std::nullopt, {cookie}).status, 401);
}

TEST_F(CookieSessionTest, PagesServedOverHttpsGetASecureCookieAndOtherClientsKeepBearerTokens) {
  anonymous().registerUser("both@example.com", "password123");
  const std::string login = server().origin() + "/api/auth/login";
  const std::string body = R"({"email":"both@example.com","password":"password123"})";
  // The https Origin stands for a page served over TLS, and the cookie then carries Secure, which
  // the one in the test above does not.
  const auto https = httpRequest("POST", login, body,
                                 {"Content-Type: application/json", kPage, "Origin: https://studio.example"});
  EXPECT_NE(https.header("set-cookie").find("; Secure"), std::string::npos) << https.header("set-cookie");

  const auto bearer = httpRequest("POST", login, body, {"Content-Type: application/json"});
  ASSERT_EQ(bearer.status, 200);
  EXPECT_EQ(bearer.header("set-cookie"), "");
  const ApiClient client(server().origin(), std::string(bearer.json().at("token").as_string()));
  // This write succeeds without the page header: a browser does not attach bearer tokens by
  // itself, so the header is demanded only with the cookie.
  EXPECT_EQ(client.post("/projects", {{"name", "桌面项目"}, {"type", "小说"}}).status, 201);
}

}  // namespace
}  // namespace tovani::testing
