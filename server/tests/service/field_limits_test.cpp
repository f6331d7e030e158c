/*
 * Sends one bad field per request to many endpoints and expects status 400 with the exact message
 * for that field. A signed-in user with a project and a chapter is set up first, so that paths and
 * permissions are valid and only the field can be at fault. At the end it reads settings and
 * projects back to show that no refused value was stored.
 */
#include "support/ai_fixture.h"

namespace tovani::testing {
namespace {

namespace json = boost::json;
using FieldLimitsTest = AiServiceTest;

TEST_F(FieldLimitsTest, OverLongTextsAndNulInNamesAreRefusedWithTheirMessage) {
  ApiClient user = userWithKey("limits@example.com");
  const std::string project(user.post("/projects", {{"name", "限制"}, {"type", "小说"}}).json().at("id").as_string());
  const std::string chapter(user.post("/projects/" + project + "/chapters", json::object{}).json().at("id").as_string());
  // The length is needed because a string built from the literal alone would stop at the NUL and
  // hold just "a".
  const std::string nul("a\0b", 3);
  // The long values are one character over their limit, such as 4097 for 4096 or 201 for 200, so a
  // limit that is off by one upwards is noticed. The key with a line break matters because in an
  // HTTP header it would start a new line.
  const struct {
    const char* method;
    std::string path;
    json::object body;
    const char* message;
  } cases[] = {
      {"PUT", "/provider/models", {{"apiKey", std::string(4097, 'k')}}, "API Key 不能超过 4096 个字符"},
      {"PUT", "/provider/models", {{"apiKey", "sk-1\r\nX-Injected: 1"}}, "API Key 格式不正确"},
      {"PUT", "/provider/models", {{"chatModel", std::string(201, 'm')}}, "模型名称不能超过 200 个字符"},
      {"POST", "/projects", {{"name", nul}, {"type", "漫剧"}}, "项目名称不能包含空字符"},
      {"POST", "/projects", {{"name", std::string(101, 'p')}, {"type", "漫剧"}}, "项目名称不能超过 100 个字符"},
      {"PUT", "/chapters/" + chapter, {{"title", "第一章" + nul}}, "章节标题不能包含空字符"},
      {"PUT", "/chapters/" + chapter, {{"title", std::string(201, 't')}}, "章节标题不能超过 200 个字符"},
      {"PUT", "/projects/" + project + "/creative-state", {{"brief", std::string(200001, 'b')}},
       "创作设定不能超过 200000 个字符"},
      {"POST", "/projects/" + project + "/versions", {{"label", std::string(101, 'l')}}, "版本名称不能超过 100 个字符"},
      {"POST", "/ai/image", {{"prompt", std::string(32001, 'i')}, {"ratio", "1:1"}}, "生成描述不能超过 32000 个字符"},
      {"POST", "/ai/text", {{"prompt", std::string(200001, 'q')}}, "对话内容不能超过 200000 个字符"},
      {"POST", "/auth/register", {{"name", nul}, {"email", "nul@example.com"}, {"password", "password123"}},
       "昵称不能包含空字符"},
  };
  for (const auto& c : cases) {
    const auto response = user.send(c.method, c.path, json::serialize(c.body), {"Content-Type: application/json"});
    EXPECT_EQ(response.status, 400) << c.method << " " << c.path << " " << response.body.substr(0, 200);
    EXPECT_EQ(response.errorMessage(), c.message) << c.method << " " << c.path;
  }
  // Nothing of it was kept.
  EXPECT_EQ(user.get("/provider").json().at("chatModel"), "gpt-4o-mini");
  // The one project is the one created at the top; the two refused ones must not appear.
  EXPECT_EQ(user.get("/projects").json().at("data").as_array().size(), 1u);
}

}  // namespace
}  // namespace tovani::testing
