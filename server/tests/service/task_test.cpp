/*
 * Drives picture and video generation through the HTTP API against a fake provider, and checks
 * what the service stores, passes on and reports. A test programs the provider with control()
 * before the request it should shape, posts the job, and polls the task until it reaches an end
 * state. It then compares the task, the stored files and the requests the provider recorded. Tests
 * that hold a video job keep it unfinished, which gives them time to cancel the task or restart
 * the service in between.
 */
#include "support/ai_fixture.h"

namespace tovani::testing {
namespace {

using TaskTest = AiServiceTest;

// Puts the first byte highest: 00 00 07 00 gives 7 * 256 = 1792. The cast matters where char is
// signed, since a byte of 0x80 or more would otherwise be widened with ones and spoil the upper
// bits. Reading past the end throws from at().
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

// Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a function
// that returns one.
boost::json::object refreshed(const ApiClient& user, const std::string& id) {
  const auto response = user.get("/tasks/" + id + "/refresh");
  EXPECT_EQ(response.status, 200) << response.body;
  return response.json().as_object();
}

// Waits for the task to leave the unfinished states and returns it as it ended.
boost::json::object finished(const ApiClient& user, const std::string& id) {
  boost::json::object task;
  // The outcome of the wait is not examined here. If the task does not end in time, the last
  // polled state is returned, and the caller's check on "status" shows where it stood.
  waitUntil([&] {
    task = refreshed(user, id);
    const auto& status = task.at("status").as_string();
    return status == "completed" || status == "failed" || status == "cancelled";
  });
  return task;
}

std::string projectOf(const ApiClient& user, const std::string& type) {
  return std::string(user.post("/projects", {{"name", "生成测试"}, {"type", type}}).json().at("id").as_string());
}

TEST_F(TaskTest, ImageTaskRunsToCompletionAndItsPicturesAreStored) {
  ApiClient user = userWithKey("image@example.com");
  const std::string project = projectOf(user, "漫剧");
  const auto started = user.post("/ai/image", {{"prompt", "雨夜的城市"},
                                               {"ratio", "16:9"},
                                               {"projectId", project},
                                               {"count", 2},
                                               {"quality", "hd"},
                                               {"style", "natural"}});
  // Integer division accepts any 2xx answer, so 200, 201 and 202 pass alike.
  ASSERT_EQ(started.status / 100, 2) << started.body;
  // The parsed body gets a name of its own because `answer` is a reference into it.
  const auto startedJson = started.json();
  const auto& answer = startedJson.as_object();
  EXPECT_EQ(answer.at("status").as_string(), "queued");
  EXPECT_EQ(answer.at("localTaskId"), answer.at("id"));
  const std::string id(answer.at("id").as_string());

  const auto task = finished(user, id);
  ASSERT_EQ(task.at("status").as_string(), "completed") << boost::json::serialize(task);
  EXPECT_EQ(task.at("progress").as_int64(), 100);
  const auto& images = task.at("result").at("data").as_array();
  ASSERT_EQ(images.size(), 2u);
  for (const auto& image : images) {
    EXPECT_FALSE(image.at("asset_id").as_string().empty());
    // The task gives the file's address as a path, so the service's origin is put in front of it.
    const auto file = httpRequest("GET", user.origin() + std::string(image.at("url").as_string()), std::nullopt);
    ASSERT_EQ(file.status, 200) << image.at("url");
    // The two sizes read below take up bytes 16 to 23, so a shorter body could not hold them.
    ASSERT_GT(file.body.size(), 24u);
    // A PNG starts with the byte 0x89, which is why the letters are compared from index 1. After
    // the eight-byte signature come the length and the type of the first chunk, four bytes each,
    // which puts the width at 16 and the height at 20.
    EXPECT_EQ(file.body.substr(1, 3), "PNG");
    EXPECT_EQ(bigEndian(file.body, 16), 1792u);  // 16:9 at a short side of 1024
    EXPECT_EQ(bigEndian(file.body, 20), 1024u);
  }
  // The generation is the last request because the pictures came back inside its answer. When the
  // provider answers with addresses, as in the test on files kept elsewhere, a download follows
  // it. The caller's "count" travels as "n", and its ratio as a size in pixels.
  const auto sent = provider().requests().back().at("body").as_object();
  EXPECT_EQ(sent.at("size").as_string(), "1792x1024");
  EXPECT_EQ(sent.at("n").as_int64(), 2);
  EXPECT_EQ(sent.at("quality").as_string(), "hd");
  EXPECT_EQ(sent.at("style").as_string(), "natural");

  // The pictures are assets of the project.
  const auto assets = user.get("/assets?projectId=" + project);
  ASSERT_EQ(assets.status, 200) << assets.body;
  EXPECT_EQ(assets.json().at("data").as_array().size(), 2u);
}

TEST_F(TaskTest, PicturesGeneratedOutsideAProjectAreTheUsersOwnAssets) {
  ApiClient user = userWithKey("loose@example.com");
  const auto started = user.post("/ai/image", {{"prompt", "无项目的草图"}, {"ratio", "1:1"}});
  ASSERT_EQ(started.status / 100, 2) << started.body;
  const auto task = finished(user, std::string(started.json().at("id").as_string()));
  ASSERT_EQ(task.at("status").as_string(), "completed") << boost::json::serialize(task);
  const std::string assetId(task.at("result").at("data").at(0).at("asset_id").as_string());
  // An empty id would turn the addresses below into "/assets//thumbnail", and the 404 for the
  // stranger would then prove nothing.
  ASSERT_FALSE(assetId.empty());

  // The owner can give it a thumbnail; to anyone else it does not exist.
  const boost::json::object thumbnail{{"thumbnailDataUrl", "data:image/jpeg;base64,/9j/4AAQSkZJRgABAQ=="}};
  EXPECT_EQ(user.put("/assets/" + assetId + "/thumbnail", thumbnail).status / 100, 2);
  ApiClient stranger = anonymous();
  stranger.registerUser("stranger@example.com");
  EXPECT_EQ(stranger.put("/assets/" + assetId + "/thumbnail", thumbnail).status, 404);
}

TEST_F(TaskTest, VideoTaskRunsToCompletionAndItsFileIsStored) {
  ApiClient user = userWithKey("video@example.com");
  provider().control("video", {{"pollsPerStage", 1}});
  const std::string project = projectOf(user, "漫剧");
  const auto started = user.post("/ai/video", {{"prompt", "镜头推进"},
                                               {"projectId", project},
                                               {"ratio", "9:16"},
                                               {"seconds", 8},
                                               {"cameraMotion", "slow_push_in"},
                                               {"referenceUrl", "https://cdn.example/first.png"}});
  ASSERT_EQ(started.status / 100, 2) << started.body;
  const auto task = finished(user, std::string(started.json().at("id").as_string()));
  ASSERT_EQ(task.at("status").as_string(), "completed") << boost::json::serialize(task);
  const auto& result = task.at("result");
  EXPECT_FALSE(result.at("asset_id").as_string().empty());
  const auto file = httpRequest("GET", user.origin() + std::string(result.at("url").as_string()), std::nullopt);
  ASSERT_EQ(file.status, 200);
  // In an MP4 file the first four bytes are the length of the first box, and its type "ftyp"
  // follows at index 4.
  EXPECT_EQ(file.body.substr(4, 4), "ftyp");
  const auto assets = user.get("/assets?projectId=" + project).json().at("data").as_array();
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_EQ(assets[0].at("kind").as_string(), "video");

  // The job's creation is the first request here, since polling it and fetching the file come
  // later. The number 8 must arrive as the text "8", and 9:16 as "720x1280".
  const auto created = provider().requests().front().at("body").as_object();
  EXPECT_EQ(created.at("seconds").as_string(), "8");
  EXPECT_EQ(created.at("size").as_string(), "720x1280");
  EXPECT_EQ(created.at("camera_motion").as_string(), "slow_push_in");
  EXPECT_EQ(created.at("input_reference").as_string(), "https://cdn.example/first.png");
}

TEST_F(TaskTest, ReferencePicturesReachTheProviderAsPictures) {
  ApiClient user = userWithKey("reference@example.com");
  const std::string project = projectOf(user, "漫剧");
  // A 1x1 PNG uploaded as an asset of the project.
  const std::string png =
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";
  const auto uploaded = user.post("/assets", {{"projectId", project},
                                              {"kind", "image"},
                                              {"name", "参考"},
                                              {"dataUrl", "data:image/png;base64," + png}});
  ASSERT_EQ(uploaded.status / 100, 2) << uploaded.body;
  const std::string stored(uploaded.json().at("url").as_string());

  // The pages resolve our paths to full addresses on the service's own origin
  // (loopback in the desktop window), which the provider could never reach.
  std::string alias = user.origin();
  alias.replace(alias.find("127.0.0.1"), 9, "localhost");
  // Eight references go in and four come out, in their order. The stored picture is named as a
  // path, as a full address and under the alias with a query, and each form becomes the same data
  // URL without being merged with the others. The outside address passes unchanged. The two paths
  // with "..", the unknown asset and the API address leave no entry.
  const auto started = user.post("/ai/image", {{"prompt", "参考生成"},
                                               {"ratio", "1:1"},
                                               {"referenceUrls",
                                                {stored, user.origin() + stored, alias + stored + "?v=2",
                                                 "https://cdn.example/a.png", "/media/../tovani.db", "/assets/x",
                                                 user.origin() + "/media/..%2Ftovani.db", user.origin() + "/api/health"}}});
  const auto task = finished(user, std::string(started.json().at("id").as_string()));
  ASSERT_EQ(task.at("status").as_string(), "completed") << boost::json::serialize(task);
  const auto sent = provider().requests().back().at("body").as_object();
  const std::string picture = "data:image/png;base64," + png;
  EXPECT_EQ(sent.at("image"), (boost::json::array{picture, picture, picture, "https://cdn.example/a.png"}));
}

TEST_F(TaskTest, GeneratedFilesElsewhereAreFetchedWithoutTheKey) {
  ApiClient user = userWithKey("files@example.com");
  // "localhost" is the provider's machine under another name: another origin all the same.
  for (const std::string host : {"", "localhost"}) {
    // Clears the requests and settings of the previous round, so that the last request below
    // belongs to this one.
    provider().control("reset");
    provider().control("image", {{"answer", "url"}, {"host", host}});
    const auto started = user.post("/ai/image", {{"prompt", "文件"}, {"ratio", "1:1"}});
    const auto task = finished(user, std::string(started.json().at("id").as_string()));
    ASSERT_EQ(task.at("status").as_string(), "completed") << boost::json::serialize(task);
    const auto download = provider().requests().back().as_object();
    // rfind() with start 0 can match at the beginning alone, which makes this a test for the
    // prefix. It also confirms that the last request is the download and not the generation.
    ASSERT_EQ(download.at("path").as_string().rfind("/files/images/", 0), 0u) << boost::json::serialize(download);
    // The two sides must agree: the key goes along while the file is on the provider's own origin,
    // and stays behind once the host has been changed.
    EXPECT_EQ(download.at("headers").as_object().contains("authorization"), host.empty()) << host;
  }
}

TEST_F(TaskTest, FailedProviderJobFailsTheTaskWithItsMessage) {
  ApiClient user = userWithKey("videofail@example.com");
  // The rule hits the generation call itself. The post still hands out a task id, so the refusal
  // has to appear on the task, with the provider's status and its own words joined into one
  // message.
  provider().control("fail", {{"rules", {{{"path", "/v1/images"}, {"status", 400}, {"message", "内容不合规"}}}}});
  const auto started = user.post("/ai/image", {{"prompt", "x"}, {"ratio", "1:1"}});
  const auto task = finished(user, std::string(started.json().at("id").as_string()));
  EXPECT_EQ(task.at("status").as_string(), "failed");
  EXPECT_EQ(task.at("error").as_string(), "模型服务返回错误（400）。模型服务说明：内容不合规");
}

TEST_F(TaskTest, CancellingStopsTheTaskAndTheProvidersJob) {
  ApiClient user = userWithKey("cancel@example.com");
  // A held job cannot finish by itself, so the cancellation below does not race against
  // completion.
  provider().control("video", {{"hold", true}});
  const auto started = user.post("/ai/video", {{"prompt", "长镜头"}, {"ratio", "16:9"}});
  const std::string id(started.json().at("id").as_string());
  ASSERT_TRUE(waitUntil([&] { return refreshed(user, id).at("status") == "running"; }));

  EXPECT_EQ(user.del("/tasks/" + id).status, 200);
  EXPECT_EQ(refreshed(user, id).at("status").as_string(), "cancelled");
  // The task reads as cancelled at once, while the DELETE to the provider may come a little later
  // and is therefore waited for. The status is read once more afterwards, because work still
  // winding down must not overwrite it.
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& request : provider().requests()) {
      if (request.at("method") == "DELETE") return true;
    }
    return false;
  }));
  EXPECT_EQ(refreshed(user, id).at("status").as_string(), "cancelled");
}

TEST_F(TaskTest, TaskInterruptedByARestartIsTakenUpAgain) {
  ApiClient user = userWithKey("restart@example.com");
  provider().control("video", {{"hold", true}});
  const auto started = user.post("/ai/video", {{"prompt", "跨越重启"}, {"ratio", "16:9"}});
  const std::string id(started.json().at("id").as_string());
  // Progress above zero shows that the job is under way before the service stops. Restarting
  // earlier could catch the task before the provider had been asked, and the count at the end
  // would mean less.
  ASSERT_TRUE(waitUntil([&] { return refreshed(user, id).at("progress").as_int64() > 0; }));

  restartService();
  // Released after the restart, so the task can complete only under the new process.
  provider().control("release");
  // The origin is asked for again because the service has been started anew. The old token is
  // reused, so the sign-in has to outlast the restart as well.
  ApiClient again(server().origin(), user.token());
  const auto task = finished(again, id);
  EXPECT_EQ(task.at("status").as_string(), "completed") << boost::json::serialize(task);
  // The provider's job was polled on, not started a second time.
  EXPECT_EQ(modelsAsked("/v1/videos").size(), 1u);
}

TEST_F(TaskTest, UnfinishedTaskWhoseProviderCannotBeReachedFailsAfterARestart) {
  ApiClient user = userWithKey("lost@example.com");
  provider().control("video", {{"hold", true}});
  const auto started = user.post("/ai/video", {{"prompt", "断线"}, {"ratio", "16:9"}});
  const std::string id(started.json().at("id").as_string());
  ASSERT_TRUE(waitUntil([&] { return refreshed(user, id).at("status") == "running"; }));

  // The task is left running and the service comes back with a provider address where no answer is
  // expected. The task then has to end as failed, since otherwise it would stay unfinished for
  // good and finished() would wait in vain.
  restart({"--provider-url", "http://127.0.0.1:9/v1"});
  ApiClient again(server().origin(), user.token());
  const auto task = finished(again, id);
  EXPECT_EQ(task.at("status").as_string(), "failed");
  EXPECT_NE(task.at("error").as_string().find("无法连接模型服务"), std::string::npos);
}

TEST_F(TaskTest, TasksAreListedNewestFirstAndByProject) {
  ApiClient user = userWithKey("list@example.com");
  const std::string project = projectOf(user, "漫剧");
  const auto first = user.post("/ai/image", {{"prompt", "一"}, {"ratio", "1:1"}, {"projectId", project}});
  const auto second = user.post("/ai/image", {{"prompt", "二"}, {"ratio", "1:1"}});
  ASSERT_EQ(second.status / 100, 2);

  // The tasks are listed without waiting for them to end. That is why the loop below asks whether
  // the fields are present and not what they hold: a task that is still queued must carry "result"
  // too.
  const auto all = user.get("/tasks").json().at("data").as_array();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].at("prompt").as_string(), "二");
  for (const char* field : {"id", "kind", "model", "prompt", "status", "progress", "result", "createdAt", "updatedAt"}) {
    EXPECT_TRUE(all[0].as_object().contains(field)) << field;
  }
  const auto mine = user.get("/tasks?projectId=" + project).json().at("data").as_array();
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].at("id"), first.json().at("id"));
  EXPECT_TRUE(signedIn("stranger@example.com").get("/tasks").json().at("data").as_array().empty());
  // Someone else's task is answered like one that does not exist, although its id is real.
  EXPECT_EQ(signedIn("thief@example.com").get("/tasks/" + std::string(first.json().at("id").as_string()) + "/refresh").status,
            404);
}

}  // namespace
}  // namespace tovani::testing
