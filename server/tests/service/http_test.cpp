/*
 * Runs the server against a small site written to disk and checks page lookup, links, unknown
 * routes, the body limit, CORS headers and restarts. SetUp writes the pages before it starts the
 * server with a 1 MB body limit. fetch asks the bare origin, so its callers spell out /api
 * themselves, while calls through ApiClient leave that prefix out. The last test starts the server
 * a second time on the same data folder to see what survived.
 */
#include <fstream>

#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

class HttpTest : public ServiceTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(site() / "assets");
    std::filesystem::create_directories(site() / "director");
    write("index.html", "<html>main</html>");
    write("director/index.html", "<html>director</html>");
    write("assets/app-1a2b.js", "console.log(1)");
    start({"--web-root", site().string(), "--max-body-mb", "1"});
  }

  // The site lies beside the data folder, not inside it, so the pages stay apart from what the
  // service stores.
  std::filesystem::path site() const { return dataDir().parent_path() / "site"; }
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  // Missing parent folders are not created and a failed open goes unnoticed, which is why SetUp
  // makes the folders first.
  void write(const std::string& name, const std::string& text) { std::ofstream(site() / name) << text; }
  HttpResponse fetch(const std::string& path, std::vector<std::string> headers = {}) {
    return httpRequest("GET", server().origin() + path, std::nullopt, headers);
  }
};

TEST_F(HttpTest, ServesTheBuiltPagesWithTheLookupOrder) {
  const struct {
    const char* path;
    const char* body;
    const char* type;
  } cases[] = {
      {"/", "<html>main</html>", "text/html; charset=utf-8"},
      {"/director", "<html>director</html>", "text/html; charset=utf-8"},
      {"/director/?instanceId=1&theme=dark", "<html>director</html>", "text/html; charset=utf-8"},
      {"/assets/app-1a2b.js", "console.log(1)", "text/javascript; charset=utf-8"},
      {"/no/such/page", "<html>main</html>", "text/html; charset=utf-8"},
      {"/../../etc/passwd", "<html>main</html>", "text/html; charset=utf-8"},
      {"/%2e%2e/%2e%2e/etc/passwd", "<html>main</html>", "text/html; charset=utf-8"},
      {"//etc/passwd", "<html>main</html>", "text/html; charset=utf-8"},
  };
  // A path that names no file still answers 200 with the main page, so the status alone proves
  // little. For the paths that climb towards /etc/passwd it is the body that shows nothing else
  // was read.
  for (const auto& c : cases) {
    const auto response = fetch(c.path);
    EXPECT_EQ(response.status, 200) << c.path;
    EXPECT_EQ(response.body, c.body) << c.path;
    EXPECT_EQ(response.header("content-type"), c.type) << c.path;
  }
  // 31536000 seconds is 365 days. So long a life fits a file whose content never changes under its
  // name.
  EXPECT_EQ(fetch("/assets/app-1a2b.js").header("cache-control"), "public, max-age=31536000, immutable");
  // Asset and model paths must not fall back to the main page: a script or style request would
  // then receive HTML with status 200 instead of an error.
  for (const char* missing : {"/assets/app-0000.js", "/director/assets/app.css", "/director/models/x.glb"}) {
    const auto response = fetch(missing);
    EXPECT_EQ(response.status, 404) << missing;
    EXPECT_EQ(response.errorMessage(), "文件不存在") << missing;
  }
}

TEST_F(HttpTest, NothingOutsideTheWebRootIsServedThroughLinks) {
  const auto outside = dataDir().parent_path() / "outside";
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "secret.txt") << "secret";
  std::filesystem::create_symlink(outside / "secret.txt", site() / "secret.txt");
  std::filesystem::create_symlink(outside, site() / "linked");
  std::filesystem::create_symlink(outside / "secret.txt", site() / "assets" / "leak.js");
  // A link that stays inside the site is fine.
  std::filesystem::create_symlink(site() / "assets" / "app-1a2b.js", site() / "alias.js");
  for (const char* path : {"/secret.txt", "/linked/secret.txt"}) {
    const auto response = fetch(path);
    EXPECT_EQ(response.body, "<html>main</html>") << path;  // as for any path that names no file
  }
  EXPECT_EQ(fetch("/assets/leak.js").status, 404);  // where no page stands in
  EXPECT_EQ(fetch("/alias.js").body, "console.log(1)");
}

TEST_F(HttpTest, UnknownApiRoutesAndMethods) {
  const auto unknown = anonymous().get("/nothing/here");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.errorMessage(), "接口不存在");
  // The path exists but not for this method, so the answer is 405 and not the 404 of an unknown
  // route.
  EXPECT_EQ(anonymous().send("DELETE", "/health", std::nullopt).status, 405);
}

TEST_F(HttpTest, OversizedBodiesAreRefusedWithTheLimit) {
  ApiClient ann = signedIn("ann@example.com");
  // About 2 MB against the limit of 1 MB from SetUp. Apart from its size the body is a well-formed
  // project.
  const std::string big = R"({"name":")" + std::string(2 * 1024 * 1024, 'x') + R"(","type":"漫剧"})";
  const auto response = ann.send("POST", "/projects", big, {"Content-Type: application/json"});
  EXPECT_EQ(response.status, 413);
  EXPECT_EQ(response.errorMessage(), "请求内容过大（上限 1 MB）");
  EXPECT_EQ(ann.get("/projects").json().at("data").as_array().size(), 0u);
}

TEST_F(HttpTest, CorsForTheHostSchemeOnly) {
  const auto preflight = httpRequest("OPTIONS", server().origin() + "/api/projects", std::nullopt,
                                     {"Origin: tovani://app", "Access-Control-Request-Method: POST",
                                      "Access-Control-Request-Headers: authorization, content-type"});
  EXPECT_EQ(preflight.status, 204);
  EXPECT_EQ(preflight.header("access-control-allow-origin"), "tovani://app");
  // The search is case-sensitive while the request asks in lower case, so a plain echo of the
  // requested names would not pass.
  EXPECT_NE(preflight.header("access-control-allow-headers").find("Authorization"), std::string::npos);
  // Writes from the desktop window carry their idempotency key.
  EXPECT_NE(preflight.header("access-control-allow-headers").find("Idempotency-Key"), std::string::npos);

  const auto allowed = fetch("/api/health", {"Origin: tovani://app"});
  EXPECT_EQ(allowed.header("access-control-allow-origin"), "tovani://app");
  const auto foreign = fetch("/api/health", {"Origin: https://evil.example"});
  // The header map is asked directly, because it tells a header that was not sent from one sent
  // with an empty value.
  EXPECT_EQ(foreign.headers.count("access-control-allow-origin"), 0u);
}

TEST_F(HttpTest, StopsCleanlyOnTermAndKeepsWhatItAcknowledged) {
  ApiClient ann = signedIn("ann@example.com");
  ASSERT_EQ(ann.post("/projects", {{"name", "留存"}, {"type", "漫剧"}}).status / 100, 2);
  server().stop(SIGKILL);  // even a hard kill keeps acknowledged writes
  start({"--web-root", site().string()});
  // The client is built anew because the restarted server may have another origin. Reusing the old
  // token also shows that the session outlived the kill.
  const ApiClient again(server().origin(), ann.token());
  EXPECT_EQ(again.get("/projects").json().at("data").as_array().size(), 1u);
  server().stop(SIGTERM);
  // Exit status 0 together with the log line tells an orderly shutdown from a process that merely
  // ended.
  EXPECT_EQ(server().exitStatus(), 0);
  EXPECT_NE(server().log().find("tovani-server stopped"), std::string::npos);
}

}  // namespace
}  // namespace tovani::testing
