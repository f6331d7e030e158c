/*
 * Feeds JSON text to normalizeStructure and checks both sides of its contract. Wrong types are
 * refused with a 400 error that names the exact field, while gaps are filled, missing ids assigned
 * and unknown fields kept. Ids and the timestamp come from the caller, which lets the tests expect
 * exact values.
 */
#include <gtest/gtest.h>

#include "util/api_error.h"
#include "writing/structure_rules.h"

namespace tovani {
namespace {

namespace json = boost::json;

// The counter starts afresh on each call, so the numbers in "new-1", "new-2" and so on reveal the
// order in which ids were handed out.
json::object normalize(std::string_view text) {
  int next = 0;
  return normalizeStructure(json::parse(text), [&next] { return "new-" + std::to_string(++next); }, "NOW");
}

TEST(StructureRulesTest, RefusesWrongTypesNamingTheField) {
  struct Case {
    std::string structure;
    std::string field;
  };
  // Each field is a path with zero-based indexes: in the two-shot case the first shot passes and
  // the second is reported as scenes[0].shots[1].duration. Values are not converted, so "1" and
  // true are refused as a sortOrder, and 1.5 as a chapterNo. The structures must be valid JSON,
  // because a parse error is not an ApiError and would end the test.
  const Case cases[] = {
      {R"("text")", "structure"},
      {R"({"characters":{}})", "characters"},
      {R"({"characters":["李雷"]})", "characters[0]"},
      {R"({"characters":[{"name":"李雷","sortOrder":"1"}]})", "characters[0].sortOrder"},
      {R"({"characters":[{"name":1}]})", "characters[0].name"},
      {R"({"characters":[{"id":7}]})", "characters[0].id"},
      {R"({"chapterPlans":[{"chapterNo":1.5}]})", "chapterPlans[0].chapterNo"},
      {R"({"chapterPlans":[{"chapterId":3}]})", "chapterPlans[0].chapterId"},
      {R"({"scenes":[{"cast":"甲"}]})", "scenes[0].cast"},
      {R"({"scenes":[{"props":["刀",2]}]})", "scenes[0].props[1]"},
      {R"({"scenes":[{"shots":[{"shotNo":1},{"duration":"3"}]}]})", "scenes[0].shots[1].duration"},
      {R"({"scenes":[{"shots":{}}]})", "scenes[0].shots"},
      {R"({"bible":[]})", "bible"},
      {R"({"bible":{"premise":5}})", "bible.premise"},
      {R"({"locations":[{"name":"港口","sortOrder":true}]})", "locations[0].sortOrder"},
      {R"({"arcs":[{"title":null}]})", "arcs[0].title"},
  };
  for (const auto& c : cases) {
    try {
      normalize(c.structure);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted " << c.structure;
    } catch (const ApiError& error) {
      EXPECT_EQ(error.status(), 400);
      // The text after the field pins the end of the path: a message about characters[0] cannot
      // satisfy the case that expects "characters".
      EXPECT_NE(std::string(error.what()).find(c.field + " 应为"), std::string::npos)
          << c.structure << " -> " << error.what();
    }
  }
}

TEST(StructureRulesTest, FillsGapsGivesIdsAndKeepsUnknownFields) {
  const auto saved = normalize(R"({
    "bible": {"premise": "P", "mood": "冷"},
    "characters": [{"name": "甲", "id": "keep"}, {"name": "乙", "id": ""}, {"name": "丙", "nickname": "小丙"}],
    "scenes": [{"title": "S", "sceneNo": 1, "cast": ["甲"], "chapterId": null,
                "shots": [{"shotNo": 1, "duration": 2.5}]}],
    "chapterPlans": [{"chapterNo": 2.0, "targetWords": 2200}],
    "future": {"x": 1}
  })");
  const auto& bible = saved.at("bible").as_object();
  EXPECT_EQ(bible.at("premise"), "P");
  EXPECT_EQ(bible.at("genre"), "");
  EXPECT_EQ(bible.at("mood"), "冷");
  EXPECT_EQ(bible.at("updatedAt"), "NOW");
  const auto& characters = saved.at("characters").as_array();
  // A non-empty id is kept and uses up no number; an empty id and an absent one are both replaced,
  // in list order.
  EXPECT_EQ(characters[0].at("id"), "keep");
  EXPECT_EQ(characters[1].at("id"), "new-1");
  EXPECT_EQ(characters[2].at("id"), "new-2");
  EXPECT_EQ(characters[2].at("nickname"), "小丙");
  const auto& scene = saved.at("scenes").as_array()[0];
  EXPECT_EQ(scene.at("id"), "new-4");  // the chapter plan before it took "new-3"
  // A scene takes its id before its shots do.
  EXPECT_EQ(scene.at("shots").as_array()[0].at("id"), "new-5");
  EXPECT_EQ(scene.at("shots").as_array()[0].at("duration"), 2.5);
  // Lists absent from the input are present and empty in the result; at() would throw if they were
  // missing.
  EXPECT_TRUE(saved.at("locations").as_array().empty());
  EXPECT_TRUE(saved.at("arcs").as_array().empty());
  EXPECT_EQ(saved.at("future").at("x"), 1);
}

TEST(StructureRulesTest, EmptyStructureHasEveryListAndBibleText) {
  const auto empty = emptyStructure();
  for (const char* list : {"characters", "locations", "arcs", "chapterPlans", "scenes"}) {
    EXPECT_TRUE(empty.at(list).as_array().empty()) << list;
  }
  for (const char* text : {"premise", "genre", "tone", "world", "themes", "rules"}) {
    EXPECT_EQ(empty.at("bible").at(text), "") << text;
  }
}

}  // namespace
}  // namespace tovani
