/*
 * Sends the service oversized, malformed, slow and too many requests, mostly over raw connections,
 * since these let a test write any bytes and stop halfway. All tests share the limits given in
 * SetUp: a request time-out of 1 s and at most 8 connections. An answer read from a raw connection
 * is plain text, from which the status and the error message are picked out for comparison. Each
 * test ends with an ordinary request that must succeed, so a service that refuses correctly but
 * then stops serving still fails.
 */
#include <fstream>
#include <thread>

#include "support/raw_connection.h"
#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

using namespace std::chrono_literals;

class RequestLimitsTest : public ServiceTest {
 protected:
  void SetUp() override { start({"--request-timeout", "1", "--max-connections", "8"}); }

  // Reads the service's resident memory from Linux's /proc. In a line such as "VmRSS:   12345 kB",
  // substr(6) drops the label, and stol skips the blanks and stops before the unit, giving 12345.
  // If the file or the line is missing the result is -1, which the caller's check for more than 0
  // catches.
  long residentKiB() {
    std::ifstream status("/proc/" + std::to_string(server().pid()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
  }

  // Sends a request and closes the sending side, so that the service's answer
  // is all that is left to read.
  std::string exchange(const std::string& request) {
    RawConnection connection(server().origin());
    connection.send(request);
    connection.finishSending();
    return connection.receiveAll(5s);
  }
};

// The body starts after the first blank line, hence the 4 characters of "\r\n\r\n" to skip. It
// goes through HttpResponse, so raw answers are read just as ApiClient's are; without a blank line
// the body counts as empty.
std::string errorMessageOf(const std::string& answer) {
  const auto body = answer.find("\r\n\r\n");
  HttpResponse response;
  response.body = body == std::string::npos ? "" : answer.substr(body + 4);
  return response.errorMessage();
}

// The answer must follow from the head alone: the route, the announced length and the token. A
// chunked upload announces no length at all, so the import case can only be refused for its
// made-up token.
TEST_F(RequestLimitsTest, BodiesBeyondTheRouteLimitAreRefusedBeforeTheyAreRead) {
  ApiClient ann = signedIn("ann@example.com");
  const std::string megabytes64 = std::to_string(64 * 1024 * 1024);
  const struct {
    std::string head;
    int status;
    const char* message;
  } cases[] = {
      // Sign-in takes small bodies only, signed in or not.
      {"POST /api/auth/login HTTP/1.1\r\nHost: t\r\nContent-Length: " + megabytes64 + "\r\n\r\n", 413,
       "请求内容过大（上限 64 KB）"},
      // Uploads take large bodies, but only from a signed-in caller.
      {"POST /api/assets HTTP/1.1\r\nHost: t\r\nContent-Length: " + megabytes64 + "\r\n\r\n", 401,
       "登录已过期，请重新登录"},
      {"POST /api/projects/import HTTP/1.1\r\nHost: t\r\nAuthorization: Bearer made-up\r\n"
       "Transfer-Encoding: chunked\r\n\r\n",
       401, "登录已过期，请重新登录"},
      // Ordinary routes take what JSON needs, even from the signed-in.
      {"POST /api/projects HTTP/1.1\r\nHost: t\r\nAuthorization: Bearer " + ann.token() +
           "\r\nContent-Length: " + megabytes64 + "\r\n\r\n",
       413, "请求内容过大（上限 4 MB）"},
  };
  // Taken after the sign-in, so that memory used for that does not count as growth.
  const long before = residentKiB();
  ASSERT_GT(before, 0);
  for (const auto& c : cases) {
    RawConnection connection(server().origin());
    ASSERT_TRUE(connection.send(c.head));
    const auto answer = connection.receiveAnswer(5s);  // before any of the body was sent
    EXPECT_EQ(statusOf(answer), c.status) << c.head.substr(0, 40);
    EXPECT_EQ(errorMessageOf(answer), c.message) << c.head.substr(0, 40);
    // The client sends its body anyway: it is dropped, never kept.
    const std::string piece(1024 * 1024, 'x');
    // All the work is in the condition. Up to 64 pieces of 1 MiB are sent, and a failed send ends
    // the loop early, which is fine because the service may close the connection at any point.
    for (int i = 0; i < 64 && connection.send(piece); ++i) {
    }
  }
  // The four cases may send up to 4 * 64 = 256 MiB in total, so growth below 24 MiB shows that
  // bodies are not kept. Both sides are in KiB.
  EXPECT_LT(residentKiB() - before, 24 * 1024);
  EXPECT_EQ(ann.get("/projects").status, 200);
}

// A request with two different lengths, or with both a length and chunked encoding, leaves open
// where its body ends, so it is refused rather than read one way or the other.
TEST_F(RequestLimitsTest, MalformedRequestsAreAnsweredAndTheConnectionClosed) {
  const std::string login = "POST /api/auth/login HTTP/1.1\r\nHost: t\r\n";
  // The oversized chunk has 0x11000 = 69632 bytes, 4096 more than the 64 KB (65536) allowed. As no
  // length is announced, the limit has to be noticed while the chunks are read.
  const struct {
    std::string request;
    int status;
    const char* message;
  } cases[] = {
      {login + "Content-Length: 12x\r\n\r\n", 400, "请求的内容长度不正确"},
      {login + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello", 400, "请求的内容长度不正确"},
      {login + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 400,
       "请求的传输编码不正确"},
      {login + "Transfer-Encoding: gzip\r\n\r\nhello", 400, "请求的传输编码不正确"},
      {login + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", 400, "请求的分块编码不正确"},
      {login + "Transfer-Encoding: chunked\r\n\r\n11000\r\n" + std::string(0x11000, 'x') + "\r\n0\r\n\r\n", 413,
       "请求内容过大（上限 64 KB）"},
      {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: t\r\n\r\n", 414, "请求地址过长"},
      {"GET /api/health HTTP/1.1\r\nHost: t\r\nX-Padding: " + std::string(40000, 'a') + "\r\n\r\n", 431,
       "请求头过大"},
      {"HELLO\r\n\r\n", 400, "请求格式不正确"},
  };
  for (const auto& c : cases) {
    const auto answer = exchange(c.request);
    EXPECT_EQ(statusOf(answer), c.status) << c.request.substr(0, 60);
    EXPECT_EQ(errorMessageOf(answer), c.message) << c.request.substr(0, 60);
    // After a malformed request it is unclear where the next one would begin, so the connection
    // cannot be used again.
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.request.substr(0, 60);
  }
  EXPECT_EQ(anonymous().get("/health").status, 200);
}

// One connection stops in the middle of a header name, the other after 8 of its 100 announced body
// bytes. Neither sends anything more.
TEST_F(RequestLimitsTest, SlowHeadsAndTricklingBodiesAreDropped) {
  RawConnection slowHead(server().origin());
  slowHead.send("GET /api/health HTTP/1.1\r\nHo");
  RawConnection trickle(server().origin());
  trickle.send("POST /api/auth/login HTTP/1.1\r\nHost: t\r\nContent-Length: 100\r\n\r\n{\"email\"");
  // Read only after both sends, when the service's clock may already be running. The lower bound
  // is therefore 900 ms and not the full second.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(slowHead.closedWithin(4s));
  EXPECT_TRUE(trickle.closedWithin(4s));
  EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms);  // the time-out, not an instant refusal
  EXPECT_EQ(anonymous().get("/health").status, 200);
}

TEST_F(RequestLimitsTest, ConnectionsBeyondTheLimitAreTurnedAwayUntilOneCloses) {
  // Holding the pointers keeps the connections open; pop_back later destroys one, which frees its
  // place.
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 8; ++i) {
    held.push_back(std::make_unique<RawConnection>(server().origin()));
    held.back()->send("GET /api/health HTTP/1.1\r\nHost: t\r\n\r\n");
    // Waiting for each answer makes sure that all 8 are accepted before the next connection is
    // tried.
    ASSERT_EQ(statusOf(held.back()->receiveAnswer()), 200);  // open and served, then idle
  }
  const auto refused = anonymous().get("/health");
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.errorMessage(), "服务器繁忙，请稍后再试");
  held.pop_back();
  bool served = false;
  // The service notices the closed connection a little later, so the request is repeated, up to 50
  // times with 20 ms between, instead of being expected to work at once.
  for (int i = 0; i < 50 && !served; ++i) {
    served = anonymous().get("/health").status == 200;
    if (!served) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(served);
}

}  // namespace
}  // namespace tovani::testing
