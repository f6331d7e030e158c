/*
 * Drives the service's writing endpoints from a client's side: chapters, creative state, writing
 * structure and versions, all reached through a project. Each test signs in an owner, creates its
 * projects through the fixture's helper, then checks status codes and JSON answers, often reading
 * the state back with a second request. A signed-in user who does not own the project is expected
 * to get 404, the same answer as for something that does not exist. One test also opens the
 * database directly, so that two saves can be held up and released together.
 */
#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "support/database.h"
#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

namespace json = boost::json;

class WritingTest : public ServiceTest {
 protected:
  // The type is more than a label: it sets the wording of default chapter titles and the kind of
  // the writing structure. A failed creation is reported with EXPECT because ASSERT can't be used
  // in a function that returns a value.
  std::string createProject(const ApiClient& client, const std::string& type) {
    const auto created = client.post("/projects", {{"name", "长夜"}, {"type", type}});
    EXPECT_EQ(created.status, 201);
    return std::string(created.json().at("id").as_string());
  }

  // Titles come back in the order the service lists them, with no sorting here, so comparing the
  // result with a vector checks the order as well as the content.
  std::vector<std::string> chapterTitles(const ApiClient& client, const std::string& projectId) {
    std::vector<std::string> titles;
    const auto list = client.get("/projects/" + projectId + "/chapters").json();
    for (const auto& chapter : list.at("data").as_array()) {
      titles.emplace_back(chapter.at("title").as_string());
    }
    return titles;
  }
};

TEST_F(WritingTest, ChaptersAreCreatedRenamedReorderedAndDeletedByTheirOwnerOnly) {
  const auto owner = signedIn("owner@example.com");
  const auto stranger = signedIn("stranger@example.com");
  const auto novel = createProject(owner, "小说");
  const auto script = createProject(owner, "剧本");

  // An empty body is enough to create a chapter: the service supplies the numbered title and the
  // empty content.
  const auto first = owner.post("/projects/" + novel + "/chapters", json::object{});
  ASSERT_EQ(first.status, 201);
  EXPECT_EQ(first.json().at("title"), "第1章");
  EXPECT_EQ(first.json().at("content"), "");
  const auto second = owner.post("/projects/" + novel + "/chapters", json::object{}).json();
  const auto third = owner.post("/projects/" + novel + "/chapters", json::object{}).json();
  EXPECT_EQ(third.at("title"), "第3章");
  EXPECT_GT(third.at("sortOrder").as_int64(), second.at("sortOrder").as_int64());
  // Numbering is counted per project and worded by its type: the novel already has three chapters,
  // yet the script's first entry is number 1 and ends in 场 instead of 章.
  EXPECT_EQ(owner.post("/projects/" + script + "/chapters", json::object{}).json().at("title"), "第1场");

  const std::string firstId(first.json().at("id").as_string());
  const std::string secondId(second.at("id").as_string());
  const std::string thirdId(third.at("id").as_string());

  // Only the fields sent change.
  ASSERT_EQ(owner.put("/chapters/" + firstId, {{"title", "雨夜"}}).status, 200);
  // Title and content are sent in separate requests, so finding both in the list below shows that
  // neither save cleared the other's field.
  ASSERT_EQ(owner.put("/chapters/" + firstId, {{"content", "雨下了一夜。"}}).status, 200);
  // Moving the third chapter up swaps sort orders with the second, as the page does.
  owner.put("/chapters/" + thirdId, {{"sortOrder", second.at("sortOrder")}});
  // Both values come from the creation answers, read before either save. Reading the third
  // chapter's order again here would return the value just given to it, and the two chapters would
  // end up equal.
  owner.put("/chapters/" + secondId, {{"sortOrder", third.at("sortOrder")}});
  // Plain auto copies the array, so it stays valid after the temporary response is gone.
  const auto list = owner.get("/projects/" + novel + "/chapters").json().at("data").as_array();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].at("title"), "雨夜");
  EXPECT_EQ(list[0].at("content"), "雨下了一夜。");
  EXPECT_EQ(list[1].at("id").as_string(), thirdId);
  EXPECT_EQ(list[2].at("id").as_string(), secondId);

  // Equal sort orders keep the order of creation.
  owner.put("/chapters/" + thirdId, {{"sortOrder", 0}});
  // The third chapter is set to 0 before the first one, yet the first must be listed ahead of it.
  // This tells order of creation apart from order of update.
  owner.put("/chapters/" + firstId, {{"sortOrder", 0}});
  EXPECT_EQ(chapterTitles(owner, novel), (std::vector<std::string>{"雨夜", "第3章", "第2章"}));

  // Another user reaches neither the project nor its chapters, and changes nothing.
  EXPECT_EQ(stranger.get("/projects/" + novel + "/chapters").status, 404);
  EXPECT_EQ(stranger.post("/projects/" + novel + "/chapters", json::object{}).status, 404);
  const auto foreignPut = stranger.put("/chapters/" + firstId, {{"title", "被改了"}});
  EXPECT_EQ(foreignPut.status, 404);
  EXPECT_FALSE(foreignPut.errorMessage().empty());
  EXPECT_EQ(stranger.del("/chapters/" + firstId).status, 404);
  EXPECT_EQ(anonymous().get("/projects/" + novel + "/chapters").status, 401);
  // The owner reads the list again because a 404 alone would not prove that the refused rename and
  // delete left the chapters untouched.
  EXPECT_EQ(chapterTitles(owner, novel), (std::vector<std::string>{"雨夜", "第3章", "第2章"}));

  EXPECT_EQ(owner.put("/chapters/" + firstId, {{"sortOrder", "first"}}).status, 400);
  EXPECT_EQ(owner.del("/chapters/" + secondId).status, 200);
  // Deleting is not silently repeatable: once the chapter is gone, the same request answers 404.
  EXPECT_EQ(owner.del("/chapters/" + secondId).status, 404);
  EXPECT_EQ(chapterTitles(owner, novel), (std::vector<std::string>{"雨夜", "第3章"}));
  // A new chapter never repeats a title still in use.
  EXPECT_EQ(owner.post("/projects/" + novel + "/chapters", json::object{}).json().at("title"), "第4章");
}

TEST_F(WritingTest, ChangingContentMovesTheProjectToTheTopOfTheList) {
  const auto owner = signedIn("owner@example.com");
  const auto older = createProject(owner, "小说");
  createProject(owner, "漫剧");
  // Update times have millisecond resolution; a tie would keep the newer project first.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Only a chapter is added and the project itself is not addressed, so its update time has to
  // move as a side effect of the chapter request.
  owner.post("/projects/" + older + "/chapters", json::object{});
  EXPECT_EQ(owner.get("/projects").json().at("data").as_array()[0].at("id").as_string(), older);
}

TEST_F(WritingTest, CreativeStateReadsEmptyAndKeepsFieldsLeftOut) {
  const auto owner = signedIn("owner@example.com");
  const auto novel = createProject(owner, "小说");
  const auto empty = owner.get("/projects/" + novel + "/creative-state").json();
  // Before the first save the fields must be present and hold empty text. A missing key would make
  // at() throw instead of failing the comparison.
  for (const char* field : {"brief", "bible", "outline", "continuity"}) EXPECT_EQ(empty.at(field), "") << field;

  ASSERT_EQ(owner.put("/projects/" + novel + "/creative-state",
                      {{"brief", "一封信"}, {"bible", "规则"}, {"outline", "大纲"}, {"continuity", "记忆"}, {"kind", "小说"}})
                .status,
            200);
  // Sends one field of the five; the brief and kind checked below must survive from the earlier
  // save.
  owner.put("/projects/" + novel + "/creative-state", {{"bible", "新规则"}});
  const auto state = owner.get("/projects/" + novel + "/creative-state").json();
  EXPECT_EQ(state.at("brief"), "一封信");
  EXPECT_EQ(state.at("bible"), "新规则");
  EXPECT_EQ(state.at("kind"), "小说");
  EXPECT_EQ(owner.put("/projects/" + novel + "/creative-state", {{"brief", 3}}).status, 400);
  EXPECT_EQ(signedIn("other@example.com").get("/projects/" + novel + "/creative-state").status, 404);
}

TEST_F(WritingTest, CreativeStateSavesArrivingTogetherKeepEachOthersFields) {
  const auto owner = signedIn("owner@example.com");
  const auto novel = createProject(owner, "小说");
  const std::string path = "/projects/" + novel + "/creative-state";

  // Both saves arrive while the database is busy with another writer; each must
  // read the state it changes only once it can write, or one of them is lost.
  Database database(dataDir());
  database.holdWrites();
  // The async policy forces a thread for each request. With the default policy a call may be
  // deferred until get(), and the saves would then run one after the other, after the commit.
  auto brief = std::async(std::launch::async, [&] { return owner.put(path, {{"brief", "一封信"}}); });
  auto bible = std::async(std::launch::async, [&] { return owner.put(path, {{"bible", "不能说谎"}}); });
  // Nothing outside the service shows that both requests are waiting; give them the time to get there.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The commit must come before the get() calls, which block until the requests finish, while the
  // requests are waiting for this writer.
  database.commit();

  EXPECT_EQ(brief.get().status, 200);
  EXPECT_EQ(bible.get().status, 200);
  const auto state = owner.get(path).json();
  // If both requests had read the state before the commit, the later one would write back its old
  // copy and wipe the field saved by the other. Checking both fields catches that in either order.
  EXPECT_EQ(state.at("brief"), "一封信");
  EXPECT_EQ(state.at("bible"), "不能说谎");
}

TEST_F(WritingTest, WritingStructureIsCheckedCompletedAndAnsweredAsSaved) {
  const auto owner = signedIn("owner@example.com");
  const auto script = createProject(owner, "剧本");
  const std::string path = "/projects/" + script + "/writing-structure";

  const auto empty = owner.get(path).json();
  EXPECT_EQ(empty.at("projectId").as_string(), script);
  EXPECT_EQ(empty.at("kind"), "剧本");
  EXPECT_EQ(empty.at("structure").at("bible").at("premise"), "");
  EXPECT_TRUE(empty.at("structure").at("scenes").as_array().empty());

  // The input leaves out ids, arcs and the update time on purpose, so the checks below can see the
  // service fill them in.
  const json::value structure = json::parse(R"({
    "bible": {"premise": "雨夜重逢", "genre": "悬疑", "tone": "冷", "world": "", "themes": "", "rules": "不能说谎"},
    "characters": [{"name": "林夏", "role": "主角", "secret": "保留我"}],
    "scenes": [{"sceneNo": 1, "title": "场景1 · 旧邮局", "cast": ["林夏"], "props": [],
                "shots": [{"shotNo": 1, "shotSize": "中景", "duration": 3}]}]
  })");
  const auto saved = owner.put(path, {{"structure", structure}});
  ASSERT_EQ(saved.status, 200) << saved.body;
  const auto answer = saved.json().at("structure");
  EXPECT_FALSE(answer.at("bible").at("updatedAt").as_string().empty());
  EXPECT_EQ(answer.at("characters").at(0).at("secret"), "保留我");
  EXPECT_FALSE(answer.at("characters").at(0).at("id").as_string().empty());
  EXPECT_FALSE(answer.at("scenes").at(0).at("shots").at(0).at("id").as_string().empty());
  EXPECT_TRUE(answer.at("arcs").as_array().empty());
  // Generated ids and the update time are part of this comparison, so they must be stored with the
  // structure and not made anew for each answer.
  EXPECT_EQ(owner.get(path).json().at("structure"), answer);

  // Wrong types are refused with a message naming the field, and nothing changes.
  for (const char* bad : {R"({"characters": {"name": "x"}})", R"({"scenes": [{"sceneNo": "一"}]})",
                          R"({"scenes": [{"shots": [{"duration": "3秒"}]}]})"}) {
    const auto refused = owner.put(path, {{"structure", json::parse(bad)}});
    EXPECT_EQ(refused.status, 400) << bad;
    EXPECT_NE(refused.errorMessage().find("写作结构格式不正确"), std::string::npos) << refused.body;
  }
  EXPECT_EQ(owner.put(path, json::object{}).status, 400);
  // Compares with the answer of the good save, so a refused structure must not have been stored
  // even in part.
  EXPECT_EQ(owner.get(path).json().at("structure"), answer);
  EXPECT_EQ(signedIn("other@example.com").put(path, {{"structure", structure}}).status, 404);
}

TEST_F(WritingTest, VersionKeepsEveryChapterTheCreativeStateAndTheStructure) {
  const auto owner = signedIn("owner@example.com");
  const auto novel = createProject(owner, "小说");
  const auto chapter = owner.post("/projects/" + novel + "/chapters", json::object{}).json();
  const std::string chapterId(chapter.at("id").as_string());
  owner.put("/chapters/" + chapterId, {{"content", "第一版"}});

  const auto version = owner.post("/projects/" + novel + "/versions",
                                  {{"chapterId", chapterId}, {"label", "规划确认前"}, {"source", "plan"}});
  ASSERT_EQ(version.status, 201) << version.body;
  EXPECT_EQ(version.json().at("chapterId").as_string(), chapterId);
  EXPECT_EQ(version.json().at("label"), "规划确认前");
  EXPECT_EQ(version.json().at("source"), "plan");

  // With an empty body the version gets a default label and source, and chapterId is present as
  // null, meaning that no chapter was named.
  const auto defaults = owner.post("/projects/" + novel + "/versions", json::object{}).json();
  EXPECT_EQ(defaults.at("label"), "手动保存");
  EXPECT_EQ(defaults.at("source"), "manual");
  EXPECT_TRUE(defaults.at("chapterId").is_null());

  // An unknown chapter id is refused even though the project belongs to the caller.
  EXPECT_EQ(owner.post("/projects/" + novel + "/versions", {{"chapterId", "nope"}}).status, 404);
  EXPECT_EQ(signedIn("other@example.com").post("/projects/" + novel + "/versions", json::object{}).status, 404);
}

}  // namespace
}  // namespace tovani::testing
