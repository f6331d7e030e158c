/*
 * Tests the writing assistant, which plans a novel or script, drafts chapters from the plan and
 * reworks existing ones. A test queues the model's replies with reply() or planned(), sends one
 * operation through write(), and reads chapters, structure, creative state and versions back over
 * the API. Most operations need an earlier step: a draft needs a plan, and continuing needs a
 * chapter. Several tests make a call fail, delete a chapter or drop the connection part way, and
 * then check that nothing of the operation was stored.
 */
#include <future>

#include "support/ai_fixture.h"
#include "support/database.h"
#include "support/stream_reader.h"

namespace tovani::testing {
namespace {

namespace json = boost::json;

// The JSON sits in a code fence with ordinary sentences around it, so the service has to pick the
// object out. The second and third chapter plans have no "chapterNo", which leaves their numbers
// to be filled in.
const char* const kNovelPlan = R"(好的，下面是规划：
```json
{"bible":{"premise":"修复师听见旧物记忆","genre":"悬疑","tone":"冷峻","world":"近未来的旧城","themes":"记忆","rules":"触碰旧物才能听见"},
 "characters":[{"name":"林默","role":"主角","description":"旧物修复师","goal":"找到父亲"}],
 "locations":[{"name":"修复铺","description":"老街尽头"}],
 "arcs":[{"title":"寻父","summary":"追查失踪真相"}],
 "chapterPlans":[{"chapterNo":1,"title":"雨夜","objective":"发现怀表"},{"title":"旧信","objective":"读出记忆"},{"title":"对峙","objective":"揭开身份"}],
 "scenes":[]}
```
希望对你有帮助。)";

// Bare JSON without a fence. The shot has no number and the second scene has no shots, so both
// gaps must be accepted.
const char* const kScriptPlan = R"({"bible":{"premise":"外卖员的手机预知死亡"},"characters":[{"name":"阿杰"}],
 "scenes":[{"sceneNo":1,"title":"深夜接单","location":"出租屋","timeOfDay":"夜","shots":[{"shotSize":"近景","action":"手机亮起"}]},
           {"sceneNo":2,"title":"第一单","location":"天台"}]})";

// Keeps one user with a stored key for the length of a test. Projects are created by the tests
// themselves, because the type decides what the assistant will do.
class WriterTest : public AiServiceTest {
 protected:
  void SetUp() override {
    AiServiceTest::SetUp();
    user_ = std::make_unique<ApiClient>(userWithKey("writer@example.com"));
  }

  std::string project(const std::string& type) {
    return std::string(user_->post("/projects", {{"name", "写作测试"}, {"type", type}}).json().at("id").as_string());
  }
  // `extra` is a copy, and the project and operation are set on it last, so they win over members
  // of the same name.
  HttpResponse write(const std::string& projectId, const std::string& operation, json::object extra = {}) {
    extra["projectId"] = projectId;
    extra["operation"] = operation;
    return user_->post("/ai/writer", extra);
  }
  // Queues the plan as the model's reply before asking for it. Tests that draft chapters call this
  // first, then queue their own replies for the drafts.
  json::object planned(const std::string& projectId, const char* plan, const char* brief = "一句话创意") {
    provider().control("chat", {{"replies", {plan}}});
    const auto answer = write(projectId, "plan", {{"brief", brief}});
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.json().as_object();
  }
  json::array chapters(const std::string& projectId) {
    return user_->get("/projects/" + projectId + "/chapters").json().at("data").as_array();
  }
  json::value structure(const std::string& projectId) {
    return user_->get("/projects/" + projectId + "/writing-structure").json().at("structure");
  }
  json::value creativeState(const std::string& projectId) {
    return user_->get("/projects/" + projectId + "/creative-state").json();
  }
  // The replies are used in order, one for each model call, so a batch of two chapters needs two
  // texts.
  void reply(std::initializer_list<const char*> texts) {
    json::array list;
    for (const char* text : texts) list.emplace_back(text);
    provider().control("chat", {{"replies", list}});
  }

  std::unique_ptr<ApiClient> user_;
};

TEST_F(WriterTest, PlanStoresTheStructureAndCreativeState) {
  const std::string novel = project("小说");
  const auto answer = planned(novel, kNovelPlan, "修复师的故事");
  EXPECT_EQ(answer.at("operation").as_string(), "plan");
  const auto& plans = answer.at("structure").at("chapterPlans").as_array();
  ASSERT_EQ(plans.size(), 3u);
  // The second plan came without a number and takes it from its place in the list.
  EXPECT_EQ(plans[1].at("chapterNo").as_int64(), 2);
  EXPECT_FALSE(plans[1].at("id").as_string().empty());
  // Stays null until a chapter has been written from this plan. The link shows which plans are
  // still open.
  EXPECT_TRUE(plans[0].at("chapterId").is_null());
  const auto& state = answer.at("creativeState");
  EXPECT_EQ(state.at("brief").as_string(), "修复师的故事");
  EXPECT_EQ(state.at("kind").as_string(), "小说");
  EXPECT_NE(state.at("bible").as_string().find("修复师听见旧物记忆"), std::string::npos);
  // A line of the outline is put together from the plan's number, title and objective.
  EXPECT_NE(state.at("outline").as_string().find("第2章 旧信：读出记忆"), std::string::npos);
  EXPECT_EQ(state.at("continuity").as_string(), "规划已生成，等待确认");

  // What was answered must also be what was stored, so both are read again through their own
  // addresses.
  EXPECT_EQ(structure(novel), answer.at("structure"));
  EXPECT_EQ(creativeState(novel).at("outline"), state.at("outline"));
  // Index 0 holds the system message; the user's idea goes into the one after it.
  const auto prompt = provider().requests().back().at("body").at("messages").at(1).at("content").as_string();
  EXPECT_NE(prompt.find("修复师的故事"), std::string::npos);
}

TEST_F(WriterTest, UnusablePlanAnswerChangesNothing) {
  const std::string novel = project("小说");
  // A good plan is stored first, so that there is something a bad answer could overwrite.
  planned(novel, kNovelPlan);
  const auto structureBefore = structure(novel);
  const auto stateBefore = creativeState(novel);
  // In order: no JSON at all, no setting, an empty list of chapters, a chapter without a title, a
  // word count given as text, and JSON that breaks off. The last one shows that a partly readable
  // answer is refused whole.
  const std::vector<const char*> unusable = {
      "抱歉，我无法生成规划。",
      R"({"characters":[],"chapterPlans":[{"title":"无设定"}]})",
      R"({"bible":{"premise":"有设定"},"chapterPlans":[]})",
      R"({"bible":{"premise":"有设定"},"chapterPlans":[{"objective":"没有标题"}]})",
      R"({"bible":{"premise":"有设定"},"chapterPlans":[{"title":"t","targetWords":"很多"}]})",
      R"({"bible":{"premise":"半截")",
  };
  for (const char* answer : unusable) {
    reply({answer});
    const auto response = write(novel, "plan", {{"brief", "新的创意"}});
    EXPECT_EQ(response.status, 502) << answer;
    EXPECT_EQ(response.errorMessage(), "模型返回的规划无法使用，请重试") << answer;
  }
  EXPECT_EQ(structure(novel), structureBefore);
  EXPECT_EQ(creativeState(novel), stateBefore);
}

TEST_F(WriterTest, CreateAndBatchWritePlannedChaptersAndLinkThem) {
  const std::string novel = project("小说");
  planned(novel, kNovelPlan);

  // The fence around the text must not end up in the chapter.
  reply({"```\n第一章的正文。\n```"});
  const auto created = write(novel, "create");
  ASSERT_EQ(created.status, 200) << created.body;
  const auto createdJson = created.json();
  const auto& chapter = createdJson.at("chapter");
  EXPECT_EQ(chapter.at("title").as_string(), "第1章 雨夜");
  EXPECT_EQ(chapter.at("content").as_string(), "第一章的正文。");
  ASSERT_EQ(chapters(novel).size(), 1u);
  // Writing the chapter ties it to its plan, which is how the batch below knows to begin with the
  // second one.
  EXPECT_EQ(structure(novel).at("chapterPlans").at(0).at("chapterId"), chapter.at("id"));

  // Five chapters are asked for, but three plans less one written leave two, so two replies are
  // enough.
  reply({"第二章正文", "第三章正文"});
  const auto batch = write(novel, "batch", {{"batchCount", 5}});
  ASSERT_EQ(batch.status, 200) << batch.body;
  const auto batchJson = batch.json();
  const auto& written = batchJson.at("chapters").as_array();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].at("title").as_string(), "第2章 旧信");
  // "chapter" repeats the last chapter of the batch, next to the full list in "chapters".
  EXPECT_EQ(batchJson.at("chapter"), written[1]);
  const auto list = chapters(novel);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].at("content").as_string(), "第三章正文");
  EXPECT_EQ(structure(novel).at("chapterPlans").at(2).at("chapterId"), written[1].at("id"));
  // The second draft was written knowing how the first one ended.
  const auto requests = provider().requests();
  EXPECT_NE(requests.back().at("body").at("messages").at(1).at("content").as_string().find("第二章正文"),
            std::string::npos);

  // With every plan linked to a chapter, a further batch is refused and does not return an empty
  // success.
  const auto nothingLeft = write(novel, "batch", {{"batchCount", 2}});
  EXPECT_EQ(nothingLeft.status, 400);
  EXPECT_EQ(nothingLeft.errorMessage(), "规划中的章节都已生成");
}

TEST_F(WriterTest, FailedModelCallInABatchWritesNothing) {
  const std::string novel = project("小说");
  planned(novel, kNovelPlan);
  // The first draft succeeds, the second fails.
  provider().control("fail", {{"rules", {{{"path", "/chat/completions"}, {"skip", 1}, {"status", 500}}}}});
  const auto batch = write(novel, "batch", {{"batchCount", 3}});
  EXPECT_EQ(batch.status, 502);
  // The first draft had succeeded, yet it must not be kept without the second. The batch counts as
  // one piece of work.
  EXPECT_TRUE(chapters(novel).empty());
  EXPECT_TRUE(structure(novel).at("chapterPlans").at(0).at("chapterId").is_null());
}

TEST_F(WriterTest, AWriteThatFailsPartWayStoresNothingOfTheOperation) {
  const std::string novel = project("小说");
  planned(novel, kNovelPlan);
  reply({"第一章正文"});
  const std::string firstId(write(novel, "create").json().at("chapter").at("id").as_string());
  // Read before the failure is set up, and after the first chapter has been stored, so it is the
  // state both failing operations must leave behind.
  const auto stateBefore = creativeState(novel);

  // Every operation ends by saving the creative state; make exactly that write fail.
  Database(dataDir()).failUpdatesOf("creative_states");
  reply({"第二章正文", "第三章正文"});
  EXPECT_EQ(write(novel, "batch", {{"batchCount", 2}}).status, 500);
  reply({"续写的一段。"});
  EXPECT_EQ(write(novel, "continue").status, 500);

  // The batch would have added two chapters and the continuation would have lengthened the first.
  // One chapter with its old text shows that both were rolled back, and the links in the structure
  // confirm it.
  const auto list = chapters(novel);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].at("content").as_string(), "第一章正文");
  EXPECT_EQ(structure(novel).at("chapterPlans").at(0).at("chapterId").as_string(), firstId);
  EXPECT_TRUE(structure(novel).at("chapterPlans").at(1).at("chapterId").is_null());
  EXPECT_EQ(creativeState(novel), stateBefore);
}

TEST_F(WriterTest, AChapterDeletedWhileTheModelWritesGivesAClearError) {
  const std::string novel = project("小说");
  for (const char* operation : {"continue", "polish", "summary"}) {
    // Each round needs a new chapter, because the round before has deleted its own.
    const std::string chapterId(
        user_->post("/projects/" + novel + "/chapters", json::object{}).json().at("id").as_string());
    user_->put("/chapters/" + chapterId, {{"content", "开头。"}});
    // Counted before the request starts, so that the wait below notices this round's call and not
    // one from an earlier round.
    const std::size_t asked = provider().requests().size();

    // The deletion waits behind a held write lock until the model has been asked,
    // so it lands between the writer reading the chapter and storing the answer.
    Database database(dataDir());
    database.holdWrites();
    // Carried out but not yet committed, so the service still finds the chapter when it reads it.
    database.exec("DELETE FROM chapters WHERE id = '" + chapterId + "'");
    reply({"模型的回答。"});
    // The request runs on another thread because it cannot finish until this one has committed the
    // deletion.
    auto answer = std::async(std::launch::async, [&] { return write(novel, operation); });
    ASSERT_TRUE(waitUntil([&] { return provider().requests().size() > asked; })) << operation;
    database.commit();

    const auto refused = answer.get();
    EXPECT_EQ(refused.status, 409) << operation << ": " << refused.body;
    EXPECT_EQ(refused.errorMessage(), "章节在生成期间已被删除，结果未保存") << operation;
    EXPECT_TRUE(chapters(novel).empty()) << operation;
    // Matters most for "summary", which fills this field: the summary of a deleted chapter must
    // not be stored either.
    EXPECT_EQ(creativeState(novel).at("continuity").as_string(), "") << operation;
  }
}

TEST_F(WriterTest, AssistOperationsWorkOnTheLatestChapter) {
  const std::string novel = project("小说");
  // Created first and left empty, to show that a request without a chapter id goes to the last
  // chapter.
  const auto older = user_->post("/projects/" + novel + "/chapters", json::object{}).json();
  const auto latest = user_->post("/projects/" + novel + "/chapters", json::object{}).json();
  const std::string latestId(latest.at("id").as_string());
  ASSERT_EQ(user_->put("/chapters/" + latestId, {{"content", "开头。"}}).status / 100, 2);

  struct Step {
    const char* operation;
    const char* answer;
    const char* content;     // the chapter after the step
    const char* field;       // creative state field it fills, if any
  };
  // The steps build on one another, so their order matters. Continuing adds its text after a blank
  // line and polishing replaces the whole. The summary and the outline leave the chapter alone and
  // fill a field of the creative state, hence the same content in the last three rows.
  const Step steps[] = {
      {"continue", "续写的一段。", "开头。\n\n续写的一段。", nullptr},
      {"polish", "润色后的全文。", "润色后的全文。", nullptr},
      {"summary", "本章摘要。", "润色后的全文。", "continuity"},
      {"outline", "后续五章大纲。", "润色后的全文。", "outline"},
  };
  for (const auto& step : steps) {
    reply({step.answer});
    const auto answer = write(novel, step.operation);
    ASSERT_EQ(answer.status, 200) << step.operation << ": " << answer.body;
    EXPECT_EQ(answer.json().at("operation").as_string(), step.operation);
    EXPECT_EQ(answer.json().at("chapter").at("id").as_string(), latestId) << step.operation;
    EXPECT_EQ(answer.json().at("chapter").at("content").as_string(), step.content) << step.operation;
    // Steps that rewrite the chapter have no field to compare.
    if (step.field) {
      EXPECT_EQ(answer.json().at("creativeState").at(step.field).as_string(), step.answer);
      EXPECT_EQ(creativeState(novel).at(step.field).as_string(), step.answer);
    }
  }
  EXPECT_EQ(chapters(novel).at(0).at("id"), older.at("id"));
  EXPECT_EQ(chapters(novel).at(0).at("content").as_string(), "");
}

TEST_F(WriterTest, ContinueAndPolishWorkOnTheNamedChapterAndKeepWhatTheyReplace) {
  const std::string novel = project("小说");
  auto newChapter = [&](const char* content) {
    const std::string id(user_->post("/projects/" + novel + "/chapters", json::object{}).json().at("id").as_string());
    user_->put("/chapters/" + id, {{"content", content}});
    return id;
  };
  // The chapter worked on is deliberately not the last one, which would be chosen if the id were
  // ignored.
  const std::string shown = newChapter("甲章开头。");
  const std::string editedLast = newChapter("乙章正文。");

  reply({"续写的一段。"});
  auto answer = write(novel, "continue", {{"chapterId", shown}});
  ASSERT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.json().at("chapter").at("id").as_string(), shown);
  reply({"润色后的甲章。"});
  answer = write(novel, "polish", {{"chapterId", shown}});
  ASSERT_EQ(answer.status, 200) << answer.body;

  const auto list = chapters(novel);
  EXPECT_EQ(list[0].at("content").as_string(), "润色后的甲章。");
  EXPECT_EQ(list[1].at("content").as_string(), "乙章正文。");
  EXPECT_EQ(list[1].at("id").as_string(), editedLast);

  const auto versions = user_->get("/projects/" + novel + "/versions").json().at("data").as_array();
  // One version for each of the two changes, newest first, each labelled with the operation that
  // followed it.
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0].at("label"), "润色前");
  EXPECT_EQ(versions[0].at("source"), "polish");
  EXPECT_EQ(versions[1].at("label"), "续写前");
  for (const auto& version : versions) EXPECT_EQ(version.at("chapterId").as_string(), shown);
  const auto beforePolish =
      user_->get("/projects/" + novel + "/versions/" + std::string(versions[0].at("id").as_string())).json();
  // The text before polishing already holds the continuation, so the version was taken from the
  // chapter as it stood at that moment.
  EXPECT_EQ(beforePolish.at("chapters").at(0).at("content").as_string(), "甲章开头。\n\n续写的一段。");

  const std::string elsewhere = project("小说");
  const std::string foreign(user_->post("/projects/" + elsewhere + "/chapters", json::object{}).json().at("id").as_string());
  const std::size_t asked = provider().requests().size();
  // A chapter of another project is refused just like an unknown one, even though it belongs to
  // the same user.
  for (const std::string& chapterId : {std::string("no-such-chapter"), foreign}) {
    const auto refused = write(novel, "polish", {{"chapterId", chapterId}});
    EXPECT_EQ(refused.status, 404) << chapterId;
    EXPECT_EQ(refused.errorMessage(), "章节不存在");
  }
  // The ids are checked before the model is called, so a refusal costs no request.
  EXPECT_EQ(provider().requests().size(), asked);
}

TEST_F(WriterTest, PolishingALongChapterKeepsTheBeginningTheModelNeverSaw) {
  const std::string novel = project("小说");
  const std::string id(user_->post("/projects/" + novel + "/chapters", json::object{}).json().at("id").as_string());
  std::string original;
  // The character takes three bytes in UTF-8, so the loop gives 15000 bytes and the ending adds 9.
  for (int i = 0; i < 5000; ++i) original += "长";
  original += "结尾。";
  user_->put("/chapters/" + id, {{"content", original}});

  reply({"润色后的结尾。"});
  const auto answer = write(novel, "polish", {{"chapterId", id}});
  ASSERT_EQ(answer.status, 200) << answer.body;
  const std::string prompt(provider().requests().back().at("body").at("messages").at(1).at("content").as_string());
  // The last 6000 bytes are 2000 characters. The cut falls at 15009 - 6000 = 9009, a multiple of
  // three, so it does not split a character.
  const std::string seen = original.substr(original.size() - 6000);
  EXPECT_NE(prompt.find(seen), std::string::npos);
  // The prompt holds the end of the chapter but not the whole of it.
  EXPECT_EQ(prompt.find(original), std::string::npos);
  // The first 9009 bytes stay as they were and the polished text takes the place of the part the
  // model saw. Storing the answer alone would lose the beginning.
  EXPECT_EQ(chapters(novel).at(0).at("content").as_string(),
            original.substr(0, original.size() - seen.size()) + "润色后的结尾。");
}

// A user who presses stop while the model still writes: the model's answer,
// ready a moment later, must not replace the chapter behind their back.
TEST_F(WriterTest, APolishWhoseCallerLeftStoresNothing) {
  const std::string novel = project("小说");
  const std::string id(user_->post("/projects/" + novel + "/chapters", json::object{}).json().at("id").as_string());
  user_->put("/chapters/" + id, {{"content", "原文。"}});
  reply({"润色后的文字。"});
  // The answer takes 1500 ms while the caller gives up after 300 ms, so the connection is closed
  // well before there is anything to store.
  provider().control("fail", {{"rules", {{{"path", "/chat/completions"}, {"delayMs", 1500}}}}});

  const std::string body = R"({"projectId":")" + novel + R"(","operation":"polish","chapterId":")" + id + R"("})";
  StreamReader caller(user_->origin() + "/api/ai/writer", user_->token(), body, std::chrono::milliseconds(300));
  caller.join();
  // The provider tells when the service hung up on it; had the service waited
  // for the answer instead, the call would have ended normally.
  ASSERT_TRUE(waitUntil([&] {
    const auto requests = provider().requests();
    return !requests.empty() && requests.back().at("aborted").as_bool();
  }, std::chrono::seconds(5)));
  // Checked after the wait for the aborted call. Earlier, the old text would prove little, since
  // the answer might still have been on its way.
  EXPECT_EQ(chapters(novel).at(0).at("content").as_string(), "原文。");
  EXPECT_EQ(user_->get("/projects/" + novel + "/versions").json().at("data").as_array().size(), 0u);
}

TEST_F(WriterTest, CreatingAgainAsksBeforeWritingOverAWrittenFirstChapter) {
  const std::string novel = project("小说");
  planned(novel, kNovelPlan);
  reply({"首稿正文。"});
  const std::string first(write(novel, "create").json().at("chapter").at("id").as_string());
  // The user's own edit is what a second draft would destroy.
  user_->put("/chapters/" + first, {{"content", "我改过的首章。"}});

  const std::size_t asked = provider().requests().size();
  const auto refused = write(novel, "create");
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.errorMessage(), "首稿章节已有正文，确认覆盖后才会重新生成");
  // The refusal comes before the model is asked, so an unconfirmed request leaves both the chapter
  // and the provider untouched.
  EXPECT_EQ(provider().requests().size(), asked);
  EXPECT_EQ(chapters(novel).at(0).at("content").as_string(), "我改过的首章。");

  reply({"重新生成的首稿。"});
  const auto replaced = write(novel, "create", {{"replace", true}});
  ASSERT_EQ(replaced.status, 200) << replaced.body;
  const auto list = chapters(novel);
  // The confirmed draft goes into the existing chapter and does not add a second one.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].at("content").as_string(), "重新生成的首稿。");
  // Confirming does not lose the edit: the replaced text is kept as the newest version, under the
  // same chapter id.
  const auto kept = user_->get("/projects/" + novel + "/versions").json().at("data").at(0);
  EXPECT_EQ(kept.at("label"), "重新生成前");
  EXPECT_EQ(kept.at("chapterId").as_string(), first);
  const auto text = user_->get("/projects/" + novel + "/versions/" + std::string(kept.at("id").as_string())).json();
  EXPECT_EQ(text.at("chapters").at(0).at("content").as_string(), "我改过的首章。");
}

TEST_F(WriterTest, ScriptProjectsPlanScenesAndBreakThemDown) {
  const std::string script = project("剧本");
  const auto plan = planned(script, kScriptPlan);
  const auto& scenes = plan.at("structure").at("scenes").as_array();
  ASSERT_EQ(scenes.size(), 2u);
  // The plan gave the shot no number, so it is numbered from 1 within its scene.
  EXPECT_EQ(scenes[0].at("shots").at(0).at("shotNo").as_int64(), 1);
  EXPECT_NE(plan.at("creativeState").at("outline").as_string().find("场景2 第一单"), std::string::npos);

  reply({"出租屋 夜\n阿杰盯着手机。"});
  const auto created = write(script, "create");
  ASSERT_EQ(created.status, 200) << created.body;
  // Script drafts take their title from the scene, with its number in front, as novels do from the
  // chapter.
  EXPECT_EQ(created.json().at("chapter").at("title").as_string(), "场景1 深夜接单");

  reply({"镜1 近景 手机亮起"});
  const auto breakdown = write(script, "breakdown");
  ASSERT_EQ(breakdown.status, 200) << breakdown.body;
  // The breakdown is stored in the creative state, in the same field that a summary fills for a
  // novel.
  EXPECT_EQ(breakdown.json().at("creativeState").at("continuity").as_string(), "镜1 近景 手机亮起");
}

TEST_F(WriterTest, RefusesWhatCannotBeWritten) {
  const std::string novel = project("小说");
  EXPECT_EQ(write(novel, "plan").errorMessage(), "请先输入一句话创意");
  // The project still has no plan and no chapter, as the refused operation before stored nothing.
  // Each message therefore names the step that is missing for its operation.
  EXPECT_EQ(write(novel, "create").errorMessage(), "请先生成章节或场景规划");
  EXPECT_EQ(write(novel, "continue").errorMessage(), "请先创建章节");
  EXPECT_EQ(write(novel, "rewrite").status, 400);
  // The idea is supplied here, so that the project's type is the reason for the refusal and not a
  // missing brief.
  EXPECT_EQ(write(project("漫剧"), "plan", {{"brief", "x"}}).errorMessage(), "AI 写作只适用于小说和剧本项目");
  EXPECT_EQ(write("no-such-project", "plan", {{"brief", "x"}}).status, 404);
  EXPECT_TRUE(provider().requests().empty());
}

}  // namespace
}  // namespace tovani::testing
