/*
 * Sends requests to a table of protected routes with no token, with an expired one and, where a
 * route names a resource, as another signed-in user. The setup order matters: one session is left
 * to expire first, and only then do the active users sign in and create the resources named in the
 * table. Since all these calls must be refused, the test ends by checking that the owner's data is
 * unchanged. A second test covers image and video jobs refused for a missing prompt, key or model.
 */
#include <thread>

#include "support/ai_fixture.h"

namespace tovani::testing {
namespace {

namespace json = boost::json;
using namespace std::chrono_literals;

constexpr const char* kSignedOut = "登录已过期，请重新登录";
constexpr const char* kPng =
    "data:image/png;base64,"
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

// Sessions end after 10 idle seconds: short enough to let one expire on
// purpose, long enough that the active users' sessions outlast the pauses of
// a busy machine between their requests.
class ProtectedRoutesTest : public AiServiceTest {
 protected:
  // The idle limit is given in seconds, and the sleep in the first test depends on it: change both
  // together.
  std::vector<std::string> extraArgs() const override { return {"--session-idle", "10"}; }
};

// A failed status is reported with the body but does not stop the test. If the answer has no id,
// at() throws and ends it there.
std::string idOf(const HttpResponse& response) {
  EXPECT_EQ(response.status / 100, 2) << response.body;
  return std::string(response.json().at("id").as_string());
}

TEST_F(ProtectedRoutesTest, EveryProtectedRouteRefusesMissingAndExpiredTokensAndOtherUsersResources) {
  // A session that ends before the table runs; the others are made afterwards.
  ApiClient expired = signedIn("gone@example.com");
  // 10.3 seconds is just past the idle limit of 10. Waiting later would let the sessions of ann
  // and bob lapse too, and their requests would fail with 401.
  std::this_thread::sleep_for(10300ms);

  ApiClient ann = userWithKey("ann@example.com");
  ApiClient bob = signedIn("bob@example.com");
  const std::string comic = idOf(ann.post("/projects", {{"name", "安的漫剧"}, {"type", "漫剧"}}));
  const std::string novel = idOf(ann.post("/projects", {{"name", "安的小说"}, {"type", "小说"}}));
  const std::string chapter = idOf(ann.post("/projects/" + novel + "/chapters", json::object{}));
  const std::string asset =
      idOf(ann.post("/assets", {{"projectId", comic}, {"kind", "image"}, {"name", "图"}, {"dataUrl", kPng}}));
  const std::string task = idOf(ann.post("/ai/image", {{"prompt", "安的图"}, {"ratio", "1:1"}, {"projectId", comic}}));

  // A complete canvas, so that bob's attempt to save it is refused because of the project and not
  // because of the body.
  const json::object canvas{{"nodes", json::array{}}, {"edges", json::array{}},
                            {"viewport", {{"x", 0}, {"y", 0}, {"zoom", 1}}}, {"backgroundMode", "dots"}};
  // "" when the route has no resource of another user to reach for.
  const struct {
    const char* method;
    std::string path;
    json::object body;
    const char* otherUsers;
  } routes[] = {
      {"GET", "/auth/me", {}, ""},
      {"PUT", "/auth/password", {{"currentPassword", "password123"}, {"newPassword", "password456"}}, ""},
      {"GET", "/projects", {}, ""},
      {"POST", "/projects", {{"name", "新"}, {"type", "漫剧"}}, ""},
      {"POST", "/projects/import", {{"format", "tovani-project"}}, ""},
      {"GET", "/projects/" + comic + "/export", {}, "项目不存在"},
      {"GET", "/projects/" + comic + "/canvas", {}, "项目不存在"},
      {"PUT", "/projects/" + comic + "/canvas", canvas, "项目不存在"},
      {"GET", "/projects/" + novel + "/chapters", {}, "项目不存在"},
      {"POST", "/projects/" + novel + "/chapters", {}, "项目不存在"},
      {"PUT", "/chapters/" + chapter, {{"title", "改"}}, "章节不存在"},
      {"DELETE", "/chapters/" + chapter, {}, "章节不存在"},
      {"GET", "/projects/" + novel + "/creative-state", {}, "项目不存在"},
      {"PUT", "/projects/" + novel + "/creative-state", {{"brief", "改"}}, "项目不存在"},
      {"GET", "/projects/" + novel + "/writing-structure", {}, "项目不存在"},
      {"PUT", "/projects/" + novel + "/writing-structure", {{"structure", json::object{}}}, "项目不存在"},
      {"POST", "/projects/" + novel + "/versions", {{"label", "快照"}}, "项目不存在"},
      {"POST", "/ai/writer", {{"projectId", novel}, {"operation", "polish"}}, "项目不存在"},
      {"GET", "/assets?projectId=" + comic, {}, "项目不存在"},
      {"POST", "/assets", {{"projectId", comic}, {"kind", "image"}, {"name", "图"}, {"dataUrl", kPng}}, "项目不存在"},
      {"PUT", "/assets/" + asset + "/thumbnail", {{"thumbnailDataUrl", "data:image/jpeg;base64,/9j/"}}, "素材不存在"},
      {"GET", "/provider", {}, ""},
      {"PUT", "/provider/models", {{"chatModel", "x"}}, ""},
      {"POST", "/models/discover", {}, ""},
      {"POST", "/ai/text", {{"prompt", "你好"}}, ""},
      {"POST", "/ai/text/stream", {{"messages", {{{"role", "user"}, {"content", "你好"}}}}}, ""},
      {"POST", "/ai/image", {{"prompt", "偷"}, {"ratio", "1:1"}, {"projectId", comic}}, "项目不存在"},
      {"POST", "/ai/video", {{"prompt", "偷"}, {"ratio", "16:9"}, {"projectId", comic}}, "项目不存在"},
      {"GET", "/tasks", {}, ""},
      {"GET", "/tasks/" + task + "/refresh", {}, "任务不存在"},
      {"DELETE", "/tasks/" + task, {}, "任务不存在"},
      {"POST", "/auth/logout", {}, ""},
  };
  for (const auto& route : routes) {
    const std::string label = std::string(route.method) + " " + route.path;
    // GET and DELETE go out without a body. For the other methods an empty object in the table is
    // sent as "{}", so the service still receives valid JSON.
    const std::optional<std::string> body =
        std::string(route.method) == "GET" || std::string(route.method) == "DELETE"
            ? std::nullopt
            : std::optional<std::string>(json::serialize(route.body));
    const std::vector<std::string> json = {"Content-Type: application/json"};
    // Missing and expired tokens must get the same status and message; the label tells them apart
    // only in the test's output.
    for (const ApiClient& caller : {anonymous(), expired}) {
      const auto refused = caller.send(route.method, route.path, body, json);
      EXPECT_EQ(refused.status, 401) << label << (caller.token().empty() ? " (no token)" : " (expired)");
      EXPECT_EQ(refused.errorMessage(), kSignedOut) << label;
    }
    // Rows with an empty text end here. The password change and the logout are therefore sent only
    // by callers without a valid session, and bob stays signed in for the rest of the table.
    if (*route.otherUsers) {
      const auto reached = bob.send(route.method, route.path, body, json);
      // 404 and not 403, so the answer does not reveal that the resource exists.
      EXPECT_EQ(reached.status, 404) << label << " " << reached.body;
      EXPECT_EQ(reached.errorMessage(), route.otherUsers) << label;
    }
  }
  // Bob's task list filtered by Ann's project shows nothing of hers.
  EXPECT_TRUE(bob.get("/tasks?projectId=" + comic).json().at("data").as_array().empty());
  // Ann's things are as she left them.
  EXPECT_EQ(ann.get("/projects").json().at("data").as_array().size(), 2u);
  // The table tried both to add a chapter to this novel and to delete its only one.
  EXPECT_EQ(ann.get("/projects/" + novel + "/chapters").json().at("data").as_array().size(), 1u);
  // The job may have moved on by itself in the meantime, so only the state that bob's DELETE could
  // have caused is ruled out.
  EXPECT_NE(ann.get("/tasks/" + task + "/refresh").json().at("status"), "cancelled");
}

TEST_F(ProtectedRoutesTest, ImageAndVideoJobsSayWhatIsMissing) {
  ApiClient ready = userWithKey("ready@example.com");
  ApiClient noKey = signedIn("nokey@example.com");
  // The empty object means that a key is saved but no model is chosen, which leads to the messages
  // about models below.
  ApiClient noModels = userWithKey("nomodels@example.com", json::object{});
  // The cases hold references to the three clients, so those must outlive the table.
  const struct {
    ApiClient& caller;
    const char* kind;
    json::object body;
    const char* message;
  } cases[] = {
      {ready, "image", {{"prompt", "  "}, {"ratio", "1:1"}}, "请先填写生成描述"},
      {ready, "video", {{"ratio", "16:9"}}, "请先填写生成描述"},
      {noKey, "image", {{"prompt", "猫"}, {"ratio", "1:1"}}, "请先在模型设置中保存 API Key"},
      {noKey, "video", {{"prompt", "猫"}, {"ratio", "16:9"}}, "请先在模型设置中保存 API Key"},
      {noModels, "image", {{"prompt", "猫"}, {"ratio", "1:1"}}, "请先在模型设置中选择图片生成模型"},
      {noModels, "video", {{"prompt", "猫"}, {"ratio", "16:9"}}, "请先在模型设置中选择视频生成模型"},
  };
  // A prompt of spaces counts as missing, just like one that is absent. The message is compared in
  // full, since it tells the user which setting or field to fill in.
  for (const auto& c : cases) {
    const auto refused = c.caller.post(std::string("/ai/") + c.kind, c.body);
    EXPECT_EQ(refused.status, 400) << c.kind << " " << c.message;
    EXPECT_EQ(refused.errorMessage(), c.message) << c.kind;
  }
  // A refused job must not leave a task behind, or the user's list would show work that never
  // started.
  for (const ApiClient* caller : {&ready, &noKey, &noModels}) {
    EXPECT_TRUE(caller->get("/tasks").json().at("data").as_array().empty());
  }
}

}  // namespace
}  // namespace tovani::testing
