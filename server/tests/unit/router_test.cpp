/*
 * Registers four routes, then passes requests through resolve and the handler it returns. Each
 * handler answers with its own name, plus the id where the pattern has one, so the reply body
 * shows both which route ran and what the parameter decoded to. Requests that match no route are
 * judged by the status of the ApiError thrown.
 */
#include <gtest/gtest.h>

#include "http/router.h"
#include "util/api_error.h"

namespace tovani {
namespace {

Reply named(std::string name) { return Reply::bytes(std::move(name), "text/plain"); }

class RouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    router.add("GET", "/projects", [](Request&) { return named("list"); });
    router.add("POST", "/projects/import", [](Request&) { return named("import"); });
    router.add("GET", "/projects/{id}/export", [](Request& r) { return named("export " + r.param("id")); });
    router.add("PUT", "/chapters/{id}", [](Request& r) { return named("put " + r.param("id")); });
  }

  std::string call(std::string method, std::string path) {
    Request request;
    request.method = std::move(method);
    request.path = std::move(path);
    // The same Request goes to resolve and then to the handler, which reads the id from it.
    return router.resolve(request)(request).body;
  }

  int failure(std::string method, std::string path) {
    try {
      call(std::move(method), std::move(path));
    } catch (const ApiError& error) {
      return error.status();
    }
    // Zero equals none of the expected statuses, so a request that unexpectedly resolves fails its
    // case.
    return 0;
  }

  Router router;
};

TEST_F(RouterTest, MatchesLiteralAndParameterSegments) {
  EXPECT_EQ(call("GET", "/projects"), "list");
  EXPECT_EQ(call("GET", "/projects/"), "list");
  EXPECT_EQ(call("POST", "/projects/import"), "import");
  EXPECT_EQ(call("GET", "/projects/abc-1/export"), "export abc-1");
  EXPECT_EQ(call("PUT", "/chapters/a%20b"), "put a b");
  // No HEAD route is registered; the GET route answers.
  EXPECT_EQ(call("HEAD", "/projects"), "list");
}

TEST_F(RouterTest, TellsUnknownPathsFromWrongMethods) {
  // A path that fits a route under another method gives 405, and one that fits none gives 404. For
  // example, /chapters/1 fits only the PUT pattern, so GET gets 405, while the extra segment after
  // export fits nothing.
  const struct {
    const char* method;
    const char* path;
    int status;
  } cases[] = {
      {"GET", "/nothing", 404},        {"GET", "/projects/x/export/more", 404},
      {"DELETE", "/projects", 405},    {"GET", "/chapters/1", 405},
      {"GET", "/projects/%zz/export", 404},  // malformed escape never matches
  };
  for (const auto& c : cases) EXPECT_EQ(failure(c.method, c.path), c.status) << c.method << " " << c.path;
}

}  // namespace
}  // namespace tovani
