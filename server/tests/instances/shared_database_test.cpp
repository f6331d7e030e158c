/*
 * Runs two server processes on the same PostgreSQL storage and media folder and checks that they
 * behave as one service. Requests go in through one instance and are checked through the other, so
 * sessions, canvases, provider keys, failed sign-in counts and media have to travel through what
 * the two share. Generation goes to a fake provider that both processes are pointed at, which lets
 * a test count submitted jobs, hold one open and release it. The takeover test reads the claiming
 * process straight from the task table, kills it and waits for the other to finish the job.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>

#include "support/ai_fixture.h"
#include "support/database.h"
#include "support/test_backend.h"

namespace tovani::testing {
namespace {

namespace json = boost::json;

// Two instances of the service on one PostgreSQL database and one media
// folder, as a load balancer would have them; a short task lease so that a
// dead instance's task is taken over within the test, yet long enough that a
// busy machine never lets a live instance's lease lapse.
class SharedDatabaseTest : public ::testing::Test {
 protected:
  // GTEST_SKIP in SetUp also skips the test body, so the tests can dereference first_ and second_
  // without a null check.
  void SetUp() override {
    if (!TestBackend::postgres()) GTEST_SKIP() << "runs only on PostgreSQL (TOVANI_TEST_POSTGRES)";
    first_ = instance("first");
    second_ = instance("second");
  }

  // The name only changes the path handed to ServerProcess. Storage, media folder, provider and
  // lease are the same for both calls, and that is what makes the two processes share their work.
  std::unique_ptr<ServerProcess> instance(const std::string& name) {
    std::vector<std::string> args = backend_.serverArgs();
    // The literals are wrapped in std::string because the braced list must have a single element
    // type.
    for (const std::string& arg : {std::string("--media"), (root_.path() / "media").string(),
                                   std::string("--provider-url"), provider_.baseUrl(),
                                   std::string("--task-lease"), std::string("3")}) {
      args.push_back(arg);
    }
    return std::make_unique<ServerProcess>(root_.path() / name, args);
  }

  // The account and its key are written through the given server, and the returned client stays
  // bound to that origin. To reach the other instance as the same user, build a new client from
  // its token, as taskOn does.
  ApiClient userWithKey(const ServerProcess& server, const std::string& email) {
    ApiClient user(server.origin());
    user.registerUser(email);
    json::object models = defaultModels();
    models["apiKey"] = "sk-shared-test-key";
    EXPECT_EQ(user.put("/provider/models", models).status, 200);
    return user;
  }

  // Method and path must both match exactly, so a status poll for a job is not counted as a
  // submission.
  std::size_t requestsTo(const std::string& method, const std::string& path) {
    std::size_t count = 0;
    for (const auto& request : provider_.requests()) {
      if (request.at("method").as_string() == method && request.at("path").as_string() == path) ++count;
    }
    return count;
  }

  // Reads the claim from the table itself. The takeover test relies on the value containing the
  // claiming process's id between colons.
  std::string holderOf(const std::string& taskId) {
    return Database(root_.path() / "data").text("SELECT claimed_by FROM generation_tasks WHERE id = '" + taskId + "'");
  }

  // Asks the given instance with the user's existing token, so one account can follow a task
  // through either process.
  static json::object taskOn(const ServerProcess& server, const ApiClient& user, const std::string& id) {
    ApiClient there(server.origin(), user.token());
    return there.get("/tasks/" + id + "/refresh").json().as_object();
  }

  // Declaration order matters: backend_ is built from root_, and members are destroyed in reverse,
  // so the process handles go before the provider, the database and the folder the servers use.
  TempDir root_;
  TestBackend backend_{root_.path()};
  FakeProvider provider_;
  std::unique_ptr<ServerProcess> first_;
  std::unique_ptr<ServerProcess> second_;
};

TEST_F(SharedDatabaseTest, EitherInstanceAnswersForTheSameAccountsSessionsAndCanvases) {
  ApiClient onFirst(first_->origin());
  onFirst.registerUser("shared@example.com");
  // There is no sign-in on the second instance here; the token issued by the first must be found
  // in the shared storage.
  ApiClient onSecond(second_->origin(), onFirst.token());
  EXPECT_EQ(onSecond.get("/auth/me").json().at("user").at("email"), "shared@example.com");
  const auto signIn =
      ApiClient(second_->origin()).post("/auth/login", {{"email", "shared@example.com"}, {"password", "password123"}});
  EXPECT_EQ(signIn.status, 200) << signIn.body;

  const std::string project(
      onFirst.post("/projects", {{"name", "共享画布"}, {"type", "漫剧"}}).json().at("id").as_string());
  const std::string canvas =
      R"({"nodes":[{"id":"n1","type":"text","title":"分镜","position":{"x":1,"y":2},"width":340,"height":240,)"
      R"("metadata":{"content":"雨夜"}}],"edges":[],"viewport":{"x":0,"y":0,"zoom":1},"backgroundMode":"dots"})";
  ASSERT_EQ(onFirst.send("PUT", "/projects/" + project + "/canvas", canvas, {"Content-Type: application/json"}).status,
            200);
  EXPECT_EQ(onSecond.get("/projects/" + project + "/canvas").body, canvas);
  EXPECT_EQ(onSecond.get("/projects").json().at("data").at(0).at("id").as_string(), project);

  // A provider key saved through one instance opens on the other.
  json::object models = defaultModels();
  models["apiKey"] = "sk-shared-test-key";
  ASSERT_EQ(onSecond.put("/provider/models", models).status, 200);
  EXPECT_EQ(onFirst.get("/provider").json().at("hasApiKey"), true);
  EXPECT_EQ(onFirst.post("/ai/text", {{"prompt", "你好"}, {"system", ""}}).status, 200);

  // Signing out on one instance ends the session on both.
  EXPECT_EQ(onSecond.send("POST", "/auth/logout", std::nullopt).status, 200);
  // onSecond was built from onFirst's token, so both clients hold the same session and one
  // sign-out ends it for both.
  EXPECT_EQ(onFirst.get("/auth/me").status, 401);

  // Failed sign-ins count wherever they land: guesses spread over both instances still lock the account.
  const auto signInOn = [](const ServerProcess& server, const char* password) {
    return ApiClient(server.origin()).post("/auth/login", {{"email", "shared@example.com"}, {"password", password}});
  };
  // Runs 0, 2 and 4 go to the second instance and 1 and 3 to the first. That is three and two
  // failures, so a count kept per process would not reach five on either side.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(signInOn(i % 2 ? *first_ : *second_, "wrong-password").status, 401);
  EXPECT_EQ(signInOn(*first_, "password123").status, 429);
}

TEST_F(SharedDatabaseTest, AnImageTaskRunsOnceAndItsPicturesAreServedByBoth) {
  const ApiClient user = userWithKey(*first_, "image@example.com");
  const auto started = user.post("/ai/image", {{"prompt", "雨夜的城市"}, {"ratio", "1:1"}, {"count", 2}});
  ASSERT_EQ(started.status, 202) << started.body;
  const std::string id(started.json().at("id").as_string());

  json::object task;
  // The task was started through the first instance but is polled through the second, so its state
  // must be visible whichever process runs it.
  ASSERT_TRUE(waitUntil([&] {
    task = taskOn(*second_, user, id);
    return task.at("status") == "completed" || task.at("status") == "failed";
  }));
  ASSERT_EQ(task.at("status"), "completed") << json::serialize(task);
  // Two pictures were asked for, yet one provider request is expected: the count travels in a
  // single job, and the instances must not both submit it.
  EXPECT_EQ(requestsTo("POST", "/v1/images/generations"), 1u);

  for (const auto& image : task.at("result").at("data").as_array()) {
    const std::string path(image.at("url").as_string());
    const auto fromFirst = httpRequest("GET", first_->origin() + path, std::nullopt);
    // Both ends of a byte range are inclusive, so 0-7 is eight bytes and must equal the first
    // eight of the full reply.
    const auto fromSecond = httpRequest("GET", second_->origin() + path, std::nullopt, {"Range: bytes=0-7"});
    ASSERT_EQ(fromFirst.status, 200) << path;
    // A PNG file starts with the byte 0x89, so its letters begin at offset 1.
    EXPECT_EQ(fromFirst.body.substr(1, 3), "PNG");
    EXPECT_EQ(fromSecond.status, 206) << path;
    EXPECT_EQ(fromSecond.body, fromFirst.body.substr(0, 8));
  }
}

TEST_F(SharedDatabaseTest, AKilledInstancesVideoTaskIsTakenOverOnlyAfterItsLease) {
  const ApiClient user = userWithKey(*first_, "video@example.com");
  // The hold must be in place before the task starts, or the video could finish before its
  // instance is killed.
  provider_.control("video", {{"hold", true}});
  const auto started = user.post("/ai/video", {{"prompt", "长镜头"}, {"ratio", "16:9"}});
  ASSERT_EQ(started.status, 202) << started.body;
  const std::string id(started.json().at("id").as_string());
  ASSERT_TRUE(waitUntil([&] { return taskOn(*first_, user, id).at("progress").as_int64() > 0; }));

  // While its instance lives and renews the lease, nobody else takes the task.
  const std::string holder = holderOf(id);
  ASSERT_FALSE(holder.empty());
  // Four seconds outlast the three-second lease, so an unchanged holder shows that the lease was
  // renewed and not merely still running.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_EQ(holderOf(id), holder);

  // Either instance may have claimed the task, whichever one took the request, so the process id
  // in the claim decides which to kill. The colons on both sides keep id 123 from matching inside
  // 1234.
  const bool firstHeldIt = holder.find(":" + std::to_string(first_->pid()) + ":") != std::string::npos;
  std::unique_ptr<ServerProcess>& working = firstHeldIt ? first_ : second_;
  std::unique_ptr<ServerProcess>& survivor = firstHeldIt ? second_ : first_;
  // SIGKILL cannot be caught, so the process gets no chance to hand back its claim and only the
  // end of the lease frees the task.
  working->stop(SIGKILL);
  ASSERT_TRUE(waitUntil([&] {
    const auto now = holderOf(id);
    return !now.empty() && now != holder;
  }));
  EXPECT_NE(holderOf(id).find(":" + std::to_string(survivor->pid()) + ":"), std::string::npos);

  // The provider is released only after the claim has changed hands, so the completion has to come
  // through the survivor.
  provider_.control("release");
  json::object task;
  ASSERT_TRUE(waitUntil([&] {
    task = taskOn(*survivor, user, id);
    return task.at("status") != "running" && task.at("status") != "queued";
  }));
  ASSERT_EQ(task.at("status"), "completed") << json::serialize(task);
  // The provider's job was followed on, not started a second time.
  EXPECT_EQ(requestsTo("POST", "/v1/videos"), 1u);
  const auto file = httpRequest("GET", survivor->origin() + std::string(task.at("result").at("url").as_string()),
                                std::nullopt);
  EXPECT_EQ(file.status, 200);
}

}  // namespace
}  // namespace tovani::testing
