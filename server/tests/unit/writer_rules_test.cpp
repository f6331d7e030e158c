/*
 * Covers the path around a model's answer: finding JSON or plain text in a loose reply, turning a
 * plan into a checked structure, summing that structure up as creative state, and building prompts
 * from a story. The project kind, novel (小说) or script (剧本), runs through these steps and decides
 * which plan shape is accepted and what the prompts ask for. Prompt tests look for key fragments,
 * so other wording can change freely.
 */
#include <gtest/gtest.h>

#include "util/api_error.h"
#include "writer/lenient_json.h"
#include "writer/plan_reading.h"
#include "writer/writer_prompts.h"

namespace tovani {
namespace {

namespace json = boost::json;

TEST(LenientJson, FindsTheObjectInAModelAnswer) {
  // Braces inside strings do not count towards nesting, so the "}" value does not end its object
  // early. Braces in prose that are not JSON are passed over and the search goes on to the next
  // object. An object inside an array is found too, but one that is never closed gives nothing.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {R"({"a":1})", R"({"a":1})"},
      {"```json\n{\"a\":1}\n```", R"({"a":1})"},
      {"规划如下：{\"a\":{\"b\":\"}\"}} 以上。", R"({"a":{"b":"}"}})"},
      {R"(先说明 {不是 JSON} 然后 {"a":"\"{"} 结束)", R"({"a":"\"{"})"},
      {R"([{"a":1}])", R"({"a":1})"},
      {"没有对象", std::nullopt},
      {R"({"a":1)", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [answer, expected] : cases) {
    const auto found = extractJsonObject(answer);
    if (expected) {
      ASSERT_TRUE(found) << answer;
      // Compares parsed values, so spacing and key order do not matter.
      EXPECT_EQ(json::value(*found), json::parse(*expected)) << answer;
    } else {
      EXPECT_FALSE(found) << answer;
    }
  }
}

TEST(LenientJson, PlainAnswerDropsTheCodeFence) {
  EXPECT_EQ(plainAnswer("```markdown\n正文\n第二行\n```\n"), "正文\n第二行");
  EXPECT_EQ(plainAnswer("  正文  "), "正文");
  // A lone fence has no content and gives an empty answer.
  EXPECT_EQ(plainAnswer("```"), "");
}

TEST(PlanReading, ChecksTheShapeForTheProjectKind) {
  const auto novel = json::parse(
      R"({"plan":{"bible":{"premise":"p","genre":"g"},"characters":[{"name":"甲","role":"主角"},"stray"],
          "chapterPlans":[{"title":"一"},{"chapterNo":7,"title":"二","chapterId":"x"}]}})").as_object();
  const auto structure = readPlanAnswer(novel, "小说");
  // The "stray" string is not an object and is dropped without failing the plan.
  EXPECT_EQ(structure.at("characters").as_array().size(), 1u);
  // The first chapter has no number and gets 1 from its position; the second keeps its own 7.
  EXPECT_EQ(structure.at("chapterPlans").at(0).at("chapterNo").as_int64(), 1);
  EXPECT_EQ(structure.at("chapterPlans").at(1).at("chapterNo").as_int64(), 7);
  // The answer said "x", but a chapterId from the model is not carried over.
  EXPECT_TRUE(structure.at("chapterPlans").at(1).at("chapterId").is_null());
  EXPECT_EQ(structure.at("bible").at("tone").as_string(), "");

  // A novel plan is not a script plan.
  EXPECT_THROW(readPlanAnswer(novel, "剧本"), ApiError);
  // In turn: no plan at all, a bible that is not an object, a premise of only a space, and a sole
  // chapter with an empty title.
  for (const char* bad : {R"({})", R"({"bible":"p","chapterPlans":[{"title":"t"}]})",
                          R"({"bible":{"premise":" "},"chapterPlans":[{"title":"t"}]})",
                          R"({"bible":{"premise":"p"},"chapterPlans":[{"title":""}]})"}) {
    EXPECT_THROW(readPlanAnswer(json::parse(bad).as_object(), "小说"), ApiError) << bad;
  }
}

TEST(PlanReading, CreativeStateSumsUpThePlan) {
  const auto structure = readPlanAnswer(
      json::parse(R"({"bible":{"premise":"预知死亡","tone":"黑色幽默"},"characters":[{"name":"阿杰","description":"外卖员"}],
                     "scenes":[{"title":"接单","objective":"拿到手机"},{"title":"天台"}]})").as_object(),
      "剧本");
  const auto state = creativeStateFromPlan(structure, "剧本", "创意");
  // Only filled fields get a line: genre was not given, so no line for it appears between the
  // premise and the tone.
  EXPECT_EQ(state.bible, "核心设定：预知死亡\n基调：黑色幽默\n人物 · 阿杰：外卖员");
  // The scenes carry no numbers in the answer, so 1 and 2 follow their order. Without an objective
  // the line ends at the title, with no colon.
  EXPECT_EQ(state.outline, "场景1 接单：拿到手机\n场景2 天台");
  EXPECT_EQ(state.brief, "创意");
  EXPECT_EQ(state.kind, "剧本");
}

TEST(WriterPrompts, CarryTheStoryAndTheTask) {
  StoryContext story{"旧物", "小说", {"小说", "创意一句", "设定文字", "大纲文字", "前情文字"}, json::object{}};
  const auto draft = draftPrompt(story, json::parse(R"({"title":"雨夜","targetWords":2200})").as_object(), "上文结尾");
  for (const char* part : {"创意一句", "设定文字", "大纲文字", "前情文字", "雨夜", "约 2200 字", "上文结尾"}) {
    EXPECT_NE(draft.user.find(part), std::string::npos) << part;
  }
  EXPECT_NE(draft.system.find("小说"), std::string::npos);

  // The story is otherwise unchanged, so the script wording expected next depends on the kind.
  story.kind = "剧本";
  EXPECT_NE(assistPrompt(story, "breakdown", "场景1", "正文").user.find("场次表"), std::string::npos);
  EXPECT_NE(planPrompt("剧本", "创意").user.find("shots"), std::string::npos);
  EXPECT_NE(planPrompt("小说", "创意").user.find("chapterPlans: [{"), std::string::npos);
}

TEST(WriterPrompts, LastCharactersNeverCutACharacter) {
  EXPECT_EQ(lastCharacters("你好世界", 6), "世界");
  // The limit is in bytes and each character here takes three. Five bytes hold one whole
  // character; the two left over would be part of another, so they are dropped.
  EXPECT_EQ(lastCharacters("你好世界", 5), "界");
  EXPECT_EQ(lastCharacters("abc", 10), "abc");
}

}  // namespace
}  // namespace tovani
