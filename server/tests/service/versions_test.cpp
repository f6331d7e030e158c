/*
 * Checks the versions kept of a novel: how they are recorded and listed, what a restore changes,
 * and who may use them. The fixture signs in an owner and creates one project, and its helpers
 * work on that project through the HTTP API. A version covers one chapter when the request names
 * it and the whole project otherwise. A restore first records the state it is about to replace, so
 * it adds a version of its own, and the tests count on that when they check the list.
 */
#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

namespace json = boost::json;

// Holds one signed-in owner and one novel for each test. The helpers report a wrong status with
// EXPECT and carry on, because they return values.
class VersionsTest : public ServiceTest {
 protected:
  // The base class has to be set up before signedIn() can reach a service, and novel_ has to be
  // filled before path() gives a usable address.
  void SetUp() override {
    ServiceTest::SetUp();
    owner_ = std::make_unique<ApiClient>(signedIn("owner@example.com"));
    novel_ = std::string(owner_->post("/projects", {{"name", "长夜"}, {"type", "小说"}}).json().at("id").as_string());
  }

  // Takes two requests: the chapter is created empty, then receives its title and text. Chapters
  // are listed in the order of these calls, which the tests use when they read by index.
  std::string newChapter(const std::string& title, const std::string& content) {
    const auto created = owner_->post(path("/chapters"), json::object{});
    const std::string id(created.json().at("id").as_string());
    EXPECT_EQ(owner_->put("/chapters/" + id, {{"title", title}, {"content", content}}).status, 200);
    return id;
  }
  // An empty body records the whole project, and a "chapterId" narrows the version to that
  // chapter.
  std::string record(json::object body) {
    const auto version = owner_->post(path("/versions"), body);
    EXPECT_EQ(version.status, 201) << version.body;
    return std::string(version.json().at("id").as_string());
  }
  json::object restore(const std::string& versionId) {
    const auto answer = owner_->post(path("/versions/" + versionId + "/restore"), json::object{});
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.json().as_object();
  }
  json::array versions() { return owner_->get(path("/versions")).json().at("data").as_array(); }
  json::array chapters() { return owner_->get(path("/chapters")).json().at("data").as_array(); }
  std::string path(const std::string& rest) const { return "/projects/" + novel_ + rest; }

  std::unique_ptr<ApiClient> owner_;
  std::string novel_;
};

TEST_F(VersionsTest, ListedNewestFirstWithTheirChapterAndItsLength) {
  const std::string chapter = newChapter("第一章 雨夜", "一二三😀");
  // Recorded before the second chapter exists, so this version can hold the first one alone.
  record({{"chapterId", chapter}, {"label", "规划确认前"}, {"source", "plan"}});
  newChapter("第二章", "四五");
  record({});

  const auto list = versions();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].at("label"), "手动保存");
  EXPECT_TRUE(list[0].at("chapterId").is_null());
  EXPECT_EQ(list[0].at("title"), "");
  // The first chapter counts 3 + 2 = 5 and the second adds 2.
  EXPECT_EQ(list[0].at("length").as_int64(), 7);  // both chapters; the emoji counts two, as in a browser
  EXPECT_EQ(list[1].at("label"), "规划确认前");
  EXPECT_EQ(list[1].at("source"), "plan");
  EXPECT_EQ(list[1].at("title"), "第一章 雨夜");
  EXPECT_EQ(list[1].at("length").as_int64(), 5);
  EXPECT_FALSE(list[1].at("createdAt").as_string().empty());

  const auto preview = owner_->get(path("/versions/" + std::string(list[1].at("id").as_string()))).json();
  ASSERT_EQ(preview.at("chapters").as_array().size(), 1u);
  EXPECT_EQ(preview.at("chapters").at(0).at("content"), "一二三😀");
  EXPECT_EQ(owner_->get(path("/versions/" + std::string(list[0].at("id").as_string()))).json().at("chapters").as_array().size(),
            2u);
}

TEST_F(VersionsTest, RestoreBringsBackOneChapterAndCanItselfBeUndone) {
  const std::string chapter = newChapter("第一章", "第一版");
  // Keeps the first title and text. The change that follows has to touch both, since the restore
  // must bring back both.
  const std::string first = record({{"chapterId", chapter}});
  owner_->put("/chapters/" + chapter, {{"title", "改名了"}, {"content", "第二版"}});
  const std::string other = newChapter("第二章", "之后写的章节");

  const auto restored = restore(first);
  EXPECT_EQ(restored.at("chapterId").as_string(), chapter);
  EXPECT_EQ(restored.at("before").at("label"), "恢复前");
  EXPECT_EQ(restored.at("before").at("source"), "restore");
  EXPECT_EQ(restored.at("before").at("chapterId").as_string(), chapter);
  auto list = chapters();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].at("title"), "第一章");
  EXPECT_EQ(list[0].at("content"), "第一版");
  EXPECT_EQ(list[1].at("content"), "之后写的章节");  // a version of one chapter leaves the others alone

  // The newest version is the one the restore kept; restoring it undoes the restore.
  const auto kept = versions().at(0);
  EXPECT_EQ(kept.at("label"), "恢复前");
  restore(std::string(kept.at("id").as_string()));
  list = chapters();
  EXPECT_EQ(list[0].at("title"), "改名了");
  EXPECT_EQ(list[0].at("content"), "第二版");
  // One version was recorded by hand and one by each of the two restores. The undo can therefore
  // be undone too.
  EXPECT_EQ(versions().size(), 3u);
}

TEST_F(VersionsTest, ADeletedChapterComesBackInItsPlace) {
  newChapter("第一章", "一");
  const std::string middle = newChapter("第二章", "二");
  newChapter("第三章", "三");
  owner_->put(path("/creative-state"), {{"bible", "旧设定"}});
  // Both versions are taken while the old setting is in place. The setting then changes and the
  // middle chapter goes, so each restore below shows which of the two it brings back.
  const std::string whole = record({});
  const std::string ofMiddle = record({{"chapterId", middle}});
  owner_->put(path("/creative-state"), {{"bible", "新设定"}});
  ASSERT_EQ(owner_->del("/chapters/" + middle).status, 200);

  const auto restored = restore(ofMiddle);
  EXPECT_EQ(restored.at("chapterId").as_string(), middle);
  EXPECT_TRUE(restored.at("before").at("chapterId").is_null());  // the chapter it names did not exist
  auto list = chapters();
  ASSERT_EQ(list.size(), 3u);
  // Index 1 is the old place between the first and third chapters; a chapter added at the end
  // would be at index 2.
  EXPECT_EQ(list[1].at("id").as_string(), middle);
  EXPECT_EQ(list[1].at("content"), "二");
  // A version of one chapter leaves the creative state as it is now.
  EXPECT_EQ(owner_->get(path("/creative-state")).json().at("bible"), "新设定");

  // A version of the whole project also brings back the creative state, and
  // finds the chapter it holds in place rather than adding it twice.
  restore(whole);
  EXPECT_EQ(owner_->get(path("/creative-state")).json().at("bible"), "旧设定");
  EXPECT_EQ(chapters().size(), 3u);
}

TEST_F(VersionsTest, AChapterWhoseOldIdIsTakenComesBackUnderANewOne) {
  const std::string gone = newChapter("第一章", "原文");
  const std::string version = record({{"chapterId", gone}});
  ASSERT_EQ(owner_->del("/chapters/" + gone).status, 200);
  // A copy of the project keeps the deleted chapter's id in its version; the
  // original takes that id back first.
  const auto copied = owner_->send("POST", "/projects/import", owner_->get(path("/export")).body,
                                   {"Content-Type: application/json"});
  ASSERT_EQ(copied.status, 201) << copied.body;
  const std::string copy(copied.json().at("id").as_string());
  // Has to come before the copy's restore. It puts the old id back into use in the original
  // project, and that is the clash the copy then meets.
  restore(version);

  const auto copyVersion = owner_->get("/projects/" + copy + "/versions").json().at("data").at(0);
  const auto answer = owner_->post("/projects/" + copy + "/versions/" + std::string(copyVersion.at("id").as_string()) +
                                       "/restore", json::object{});
  ASSERT_EQ(answer.status, 200) << answer.body;
  const auto copyChapters = owner_->get("/projects/" + copy + "/chapters").json().at("data").as_array();
  ASSERT_EQ(copyChapters.size(), 1u);
  // The text comes back in the copy under another id, while the original chapter keeps its own.
  EXPECT_NE(copyChapters[0].at("id").as_string(), gone);
  EXPECT_EQ(copyChapters[0].at("content"), "原文");
  EXPECT_EQ(chapters().at(0).at("id").as_string(), gone);
}

TEST_F(VersionsTest, OnlyTheOwnerSeesAndRestoresVersionsOfTheProject) {
  const std::string version = record({{"chapterId", newChapter("第一章", "原文")}});
  const auto stranger = signedIn("other@example.com");
  const std::string othersProject(
      owner_->post("/projects", {{"name", "另一部"}, {"type", "小说"}}).json().at("id").as_string());

  struct Case {
    const ApiClient* client;
    std::string method;
    std::string path;
  };
  // The first three attempts come from another user. The next two are the owner's, with a real
  // version id under the wrong project, and the last names a version that does not exist. The same
  // 404 is expected throughout, so the answer does not tell these cases apart.
  const Case refused[] = {
      {&stranger, "GET", path("/versions")},
      {&stranger, "GET", path("/versions/" + version)},
      {&stranger, "POST", path("/versions/" + version + "/restore")},
      {owner_.get(), "GET", "/projects/" + othersProject + "/versions/" + version},
      {owner_.get(), "POST", "/projects/" + othersProject + "/versions/" + version + "/restore"},
      {owner_.get(), "POST", path("/versions/no-such-version/restore")},
  };
  for (const auto& attempt : refused) {
    // A GET goes out without a body, a POST with an empty JSON object.
    const auto body = attempt.method == "POST" ? std::optional<std::string>("{}") : std::nullopt;
    const auto answer = attempt.client->send(attempt.method, attempt.path, body, {"Content-Type: application/json"});
    EXPECT_EQ(answer.status, 404) << attempt.method << " " << attempt.path;
  }
  EXPECT_EQ(owner_->get("/projects/" + othersProject + "/versions").json().at("data").as_array().size(), 0u);
  EXPECT_EQ(chapters().at(0).at("content"), "原文");
  // A restore that had got as far as saving the current state would have left a second version
  // here.
  EXPECT_EQ(versions().size(), 1u);
}

}  // namespace
}  // namespace tovani::testing
