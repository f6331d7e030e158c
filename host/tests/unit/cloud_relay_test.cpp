/*
 * Tests address building, proxy choice, the method check and real HTTP exchanges made by
 * CloudRelay. The RelayExchange fixture pairs one server, whose answer depends on the request
 * target, with one relay pointed at it; its tests compare the response with what the server
 * recorded. failureOf() turns a thrown error into text, because the prefix is what separates a
 * lost answer from a request that never left. The limits tests use a service that takes requests
 * without answering, to check the time-out and a stop() from another thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <thread>

#include "relay/cloud_address.h"
#include "relay/cloud_relay.h"
#include "relay/proxy_choice.h"
#include "test_http_server.h"

namespace tovani {
namespace {

using namespace std::chrono_literals;
using testing::ReceivedRequest;
using testing::StalledService;
using testing::TestHttpServer;

// Catches just CloudRelayError; another exception type escapes and fails the test. The fallback
// text matches no prefix, so an unexpected success fails the caller's check too.
std::string failureOf(const CloudRelay& relay, const CloudRequest& request) {
  try {
    relay.perform(request);
  } catch (const CloudRelayError& error) {
    return error.what();
  }
  return "(no failure)";
}

TEST(CloudAddress, DropsEveryLeadingSlashAndKeepsTheRestAsGiven) {
  const std::string root = cloudApiRoot("https://cloud.example");
  EXPECT_EQ(root, "https://cloud.example/api/");
  // "%20" has to survive as it is: encoding the path again would turn it into "%2520".
  const std::pair<std::string, std::string> cases[] = {
      {"/health", "https://cloud.example/api/health"},
      {"health", "https://cloud.example/api/health"},
      {"//health", "https://cloud.example/api/health"},
      {"/assets?projectId=a%20b&kind=image", "https://cloud.example/api/assets?projectId=a%20b&kind=image"},
      {"/", "https://cloud.example/api/"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(cloudAddress(root, path), expected) << path;
}

TEST(ProxyChoice, OnlyTheListedEnvironmentVariablesCount) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string address;
    std::string proxy;
    std::string noProxy;
  };
  // HTTP_PROXY is ignored even for an http address, and HTTPS_PROXY does not apply to one. The
  // scheme is matched in either case, and for https the specific variable beats ALL_PROXY.
  const Case cases[] = {
      {{}, "https://a.example/api/", "", ""},
      {{{"HTTP_PROXY", "http://p:1"}, {"http_proxy", "http://p:1"}}, "http://a.example/api/", "", ""},
      {{{"HTTPS_PROXY", "http://p:1"}}, "https://a.example/api/", "http://p:1", ""},
      {{{"https_proxy", "http://p:2"}}, "HTTPS://a.example/api/", "http://p:2", ""},
      {{{"HTTPS_PROXY", "http://p:1"}}, "http://a.example/api/", "", ""},
      {{{"all_proxy", "socks5://p:3"}, {"NO_PROXY", "localhost"}}, "http://a.example/", "socks5://p:3", "localhost"},
      {{{"HTTPS_PROXY", "http://p:1"}, {"ALL_PROXY", "http://p:9"}}, "https://a/", "http://p:1", ""},
  };
  for (const Case& c : cases) {
    // Stands in for getenv: nullptr means unset, and the returned pointer stays valid because the
    // map belongs to the case being tested.
    const ProxyChoice choice = chooseProxy(c.address, [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(choice.proxy, c.proxy) << c.address;
    EXPECT_EQ(choice.noProxy, c.noProxy) << c.address;
  }
}

class RelayExchange : public ::testing::Test {
 protected:
  // /api/status/NNN answers NNN with an error text, /api/bad-utf8 invalid
  // bytes, /api/moved redirects to /api/echo, /api/truncated promises more
  // bytes than it sends, /api/dropped takes the request and closes without
  // an answer; everything else answers 200 "ok".
  TestHttpServer server{[](const ReceivedRequest& request) {
    if (request.target.starts_with("/api/status/")) {
      // "/api/status/" is 12 characters long, so "/api/status/404" leaves "404".
      return TestHttpServer::reply(std::stoi(request.target.substr(12)), R"({"error":{"message":"未登录"}})");
    }
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xfe escape.
    if (request.target == "/api/bad-utf8") return TestHttpServer::reply(200, "a\xff\xfe" "b\xc3(");
    if (request.target == "/api/moved") return TestHttpServer::reply(302, "", "Location: /api/echo\r\n");
    if (request.target == "/api/truncated") {
      // Written by hand so that the length can be false: 11 bytes follow where 100 are promised,
      // and then the connection closes.
      return std::string("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly a part");
    }
    if (request.target == "/api/dropped") return std::string();
    return TestHttpServer::reply(200, "ok");
  }};
  // Must stay below `server`: members are initialised in order of declaration, and this one asks
  // the server for its origin.
  CloudRelay relayToServer{cloudApiRoot(server.origin())};

  CloudResponse relay(CloudRequest request) { return relayToServer.perform(request); }
  // The qualified name is needed, since this member hides the free function of the same name.
  std::string failureOf(CloudRequest request) { return tovani::failureOf(relayToServer, request); }
};

TEST_F(RelayExchange, SendsOnlyTheHeadersThatTheRequestAsksFor) {
  struct Case {
    CloudRequest request;
    std::string target;
    const char* authorization;  // nullptr: header absent
    const char* contentType;
    std::string body;
    const char* idempotencyKey = nullptr;  // nullptr: header absent
  };
  // An empty body still brings a Content-Type, whereas an empty authorization or idempotency key
  // brings no header. The paths come with no, one or two leading slashes and must all land right
  // below "/api/".
  const Case cases[] = {
      {{"GET", "/health", std::nullopt, std::nullopt}, "/api/health", nullptr, nullptr, ""},
      {{"PATCH", "//projects?kind=a%20b", std::string(""), std::string("")}, "/api/projects?kind=a%20b", nullptr,
       "application/json", ""},
      {{"POST", "/auth/login", std::string(""), std::string("Bearer abc")}, "/api/auth/login", "Bearer abc",
       "application/json", ""},
      {{"PUT", "projects/7", std::string(R"({"name":"新"})"), std::nullopt}, "/api/projects/7", nullptr,
       "application/json", R"({"name":"新"})"},
      {{"DELETE", "/projects/7", std::nullopt, std::string("Bearer t")}, "/api/projects/7", "Bearer t", nullptr, ""},
      {{"POST", "/projects", std::string("{}"), std::nullopt, std::string("k-1")}, "/api/projects", nullptr,
       "application/json", "{}", "k-1"},
      {{"POST", "/projects", std::string("{}"), std::nullopt, std::string("")}, "/api/projects", nullptr,
       "application/json", "{}"},
  };
  for (const Case& c : cases) {
    const CloudResponse response = relay(c.request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "ok");
    // Exchanges run one after another here, so the last recorded request belongs to this case.
    const ReceivedRequest seen = server.received().back();
    SCOPED_TRACE(c.request.method + " " + c.request.path);
    EXPECT_EQ(seen.method, c.request.method);
    EXPECT_EQ(seen.target, c.target);
    EXPECT_EQ(seen.headers.at("user-agent"), "TovaniStudio/" TOVANI_VERSION);
    EXPECT_FALSE(seen.headers.contains("expect"));
    EXPECT_FALSE(seen.headers.contains("cookie"));
    if (c.authorization) {
      EXPECT_EQ(seen.headers.at("authorization"), c.authorization);
    } else {
      EXPECT_FALSE(seen.headers.contains("authorization"));
    }
    if (c.contentType) {
      EXPECT_EQ(seen.headers.at("content-type"), c.contentType);
    } else {
      EXPECT_FALSE(seen.headers.contains("content-type"));
    }
    EXPECT_EQ(seen.body, c.body);
    if (c.idempotencyKey) {
      EXPECT_EQ(seen.headers.at("idempotency-key"), c.idempotencyKey);
    } else {
      EXPECT_FALSE(seen.headers.contains("idempotency-key"));
    }
  }
}

TEST_F(RelayExchange, ErrorStatusesAreResultsWithTheServiceText) {
  for (int status : {401, 404, 500}) {
    // relay() would throw, and so fail the test, if an error status were treated as a failure.
    const CloudResponse response = relay({"GET", "/status/" + std::to_string(status), std::nullopt, std::nullopt});
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(response.body, R"({"error":{"message":"未登录"}})");
  }
}

TEST_F(RelayExchange, InvalidUtf8BecomesReplacementCharacters) {
  const CloudResponse response = relay({"GET", "/bad-utf8", std::nullopt, std::nullopt});
  // \xff and \xfe can never begin a character, so each becomes one U+FFFD. \xc3 opens a two-byte
  // sequence that "(" does not continue, so \xc3 is replaced and "(" is kept.
  EXPECT_EQ(response.body, "a\uFFFD\uFFFDb\uFFFD(");
}

TEST_F(RelayExchange, FollowsRedirects) {
  const CloudResponse response = relay({"GET", "/moved", std::nullopt, std::nullopt});
  EXPECT_EQ(response.status, 200);
  // The last request seen is the redirected one, so the 200 above is its status and not that of
  // the first answer.
  EXPECT_EQ(server.received().back().target, "/api/echo");
}

TEST_F(RelayExchange, FailuresSayWhetherTheRequestWentOut) {
  const std::string badMethod = failureOf({"GE T", "/health", std::nullopt, std::nullopt});
  EXPECT_TRUE(badMethod.starts_with("请求方法无效：")) << badMethod;
  // Something must follow the prefix, so that the message also says what was wrong.
  EXPECT_GT(badMethod.size(), std::string("请求方法无效：").size());
  // This has to come before the truncated and dropped requests below, which reach the same server
  // and fill its record.
  EXPECT_TRUE(server.received().empty()) << "nothing may be sent for an invalid method";

  // A port that was just free: nothing listens there.
  std::string closedRoot;
  { TestHttpServer gone([](const ReceivedRequest&) { return std::string(); }); closedRoot = cloudApiRoot(gone.origin()); }
  // The connection is refused, so no request bytes are counted and the failure is reported as a
  // request that did not go out.
  const std::string unreachable = tovani::failureOf(CloudRelay(closedRoot), {"GET", "/health", std::nullopt, std::nullopt});
  EXPECT_TRUE(unreachable.starts_with("云端网络请求失败：")) << unreachable;

  // "[" opens an IPv6 address that is never closed. libcurl rejects the URL before it connects,
  // which again leaves the count of sent bytes at zero.
  const std::string unparsable =
      tovani::failureOf(CloudRelay("http://[bad/api/"), {"GET", "/health", std::nullopt, std::nullopt});
  EXPECT_TRUE(unparsable.starts_with("云端网络请求失败：")) << unparsable;

  // The service took these requests: they may have been carried out.
  const std::string truncated = failureOf({"GET", "/truncated", std::nullopt, std::nullopt});
  EXPECT_TRUE(truncated.starts_with("读取云端响应失败：")) << truncated;
  // Not one byte of an answer arrives here, yet the prefix is the same as for the truncated one:
  // what counts is that the request was sent.
  const std::string dropped = failureOf({"POST", "/dropped", std::string("{}"), std::nullopt});
  EXPECT_TRUE(dropped.starts_with("读取云端响应失败：")) << dropped;
}

TEST(CloudRelayLimits, AStalledServiceHoldsACallOnlyUntilTheTimeOut) {
  StalledService stalled;
  // Connecting succeeds quickly, so the total limit of 400 ms is the one that ends the call, after
  // the request has gone out. That is why a read failure is expected.
  const CloudRelay relay(cloudApiRoot(stalled.origin()), {.connect = 2s, .total = 400ms});
  const auto start = std::chrono::steady_clock::now();
  const std::string failure = failureOf(relay, {"POST", "/projects", std::string("{}"), std::nullopt});
  EXPECT_TRUE(failure.starts_with("读取云端响应失败：")) << failure;
  // Wide enough for a slow machine, yet far below the default total of 20 minutes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  // A single request shows that the relay did not send the POST again after the time-out, which
  // could have carried it out twice.
  EXPECT_EQ(stalled.requestsTaken(), 1u);
}

TEST(CloudRelayLimits, StopEndsRunningExchangesAndRefusesNewOnes) {
  StalledService stalled;
  // Uses the default limits, so no time-out can end the exchange within this test and only stop()
  // can.
  CloudRelay relay(cloudApiRoot(stalled.origin()));
  auto running = std::async(std::launch::async, [&relay] {
    return failureOf(relay, {"GET", "/projects", std::nullopt, std::nullopt});
  });
  while (stalled.requestsTaken() == 0) std::this_thread::sleep_for(10ms);
  // Called only once the service holds the request. An earlier stop() could make perform() refuse
  // at its start, which gives the other prefix.
  relay.stop();
  ASSERT_EQ(running.wait_for(3s), std::future_status::ready) << "a stopped relay must not wait for the service";
  EXPECT_TRUE(running.get().starts_with("读取云端响应失败："));
  EXPECT_TRUE(failureOf(relay, {"GET", "/health", std::nullopt, std::nullopt}).starts_with("云端网络请求失败："));
  // Still one: the second call was refused before it opened a connection.
  EXPECT_EQ(stalled.requestsTaken(), 1u);
}

TEST(HttpMethodToken, AcceptsTokensKeepsCaseRefusesSeparators) {
  // "get" is accepted as it stands; perform() compares methods exactly and sends it in lower case
  // as a custom method.
  for (const char* good : {"GET", "get", "PATCH", "PROPFIND", "M-SEARCH", "x!#$%&'*+.^_`|~"}) {
    EXPECT_TRUE(isHttpMethodToken(good)) << good;
  }
  // A space or line break would split the request line, and "É" is made of bytes outside ASCII.
  for (const char* bad : {"", "GE T", "GET\r\n", "GET(", "GÉT", "a/b"}) EXPECT_FALSE(isHttpMethodToken(bad)) << bad;
}

}  // namespace
}  // namespace tovani
