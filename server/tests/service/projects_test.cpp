/*
 * Creates, lists, exports and imports projects as separate users and checks that each user sees
 * only their own. Refused requests are followed by a look at the list, because an error status
 * alone would not show that nothing was stored. The import tests here cover the basic exchange
 * between two users and the documents that must be turned away.
 */
#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

namespace json = boost::json;
using ProjectsTest = ServiceTest;

TEST_F(ProjectsTest, CreateAndListOwnProjectsOnly) {
  ApiClient ann = signedIn("ann@example.com");
  ApiClient bob = signedIn("bob@example.com");

  // The spaces around the name are there on purpose: the stored name must come back without them.
  const auto created = ann.post("/projects", {{"name", "  深海第七区 "}, {"type", "漫剧"}});
  ASSERT_EQ(created.status / 100, 2);
  const auto project = created.json().as_object();
  EXPECT_EQ(project.at("name"), "深海第七区");
  EXPECT_EQ(project.at("type"), "漫剧");
  EXPECT_EQ(project.at("progress"), 0);
  EXPECT_EQ(project.at("updatedAt").as_string().size(), 24u);  // 2026-01-01T00:00:00.000Z
  ann.post("/projects", {{"name", "长夜"}, {"type", "小说"}});

  const auto annList = ann.get("/projects").json().at("data").as_array();
  ASSERT_EQ(annList.size(), 2u);
  EXPECT_EQ(annList[0].at("name"), "长夜");  // most recently changed first
  EXPECT_EQ(bob.get("/projects").json().at("data").as_array().size(), 0u);

  const std::string id(project.at("id").as_string());
  const auto foreign = bob.get("/projects/" + id + "/export");
  // The id has the usual shape of a UUID, so it is refused because no such project exists and not
  // for its format.
  const auto unknown = bob.get("/projects/00000000-0000-4000-8000-000000000000/export");
  EXPECT_EQ(foreign.status, 404);
  // Comparing whole bodies catches any difference in wording that would tell bob the project
  // exists.
  EXPECT_EQ(foreign.body, unknown.body);  // indistinguishable from an unknown id
  EXPECT_EQ(anonymous().get("/projects").status, 401);
}

TEST_F(ProjectsTest, RefusesBadProjectsAndChangesNothing) {
  ApiClient ann = signedIn("ann@example.com");
  const struct {
    std::string body;
    const char* message;
  } cases[] = {
      {R"({"name":"   ","type":"漫剧"})", "项目名称不能为空"},
      {R"({"name":"x","type":"电影"})", "项目类型必须是“漫剧”“小说”或“剧本”"},
      {R"({"name":3,"type":"漫剧"})", "请求格式不正确"},
      {R"({"name":"x","type":"漫剧")", "请求格式不正确"},
      {R"(["x"])", "请求格式不正确"},
      {"", "请求格式不正确"},
  };
  for (const auto& c : cases) {
    // The bodies are sent as raw text because some are not valid JSON: one lacks its closing brace
    // and one is empty. A value built with the JSON library could not express them.
    const auto response = ann.send("POST", "/projects", c.body, {"Content-Type: application/json"});
    EXPECT_EQ(response.status, 400) << c.body;
    // A well-formed request with a bad value gets a message about that value, while a wrong type
    // or broken syntax gets the general one.
    EXPECT_EQ(response.errorMessage(), c.message) << c.body;
  }
  EXPECT_EQ(ann.get("/projects").json().at("data").as_array().size(), 0u);
}

TEST_F(ProjectsTest, ExportThenImportMakesANewProjectForTheImporter) {
  ApiClient ann = signedIn("ann@example.com");
  ApiClient bob = signedIn("bob@example.com");
  const auto project = ann.post("/projects", {{"name", "剧本一"}, {"type", "剧本"}}).json().as_object();
  const auto exported = ann.get("/projects/" + std::string(project.at("id").as_string()) + "/export");
  ASSERT_EQ(exported.status, 200);
  const auto document = exported.json();
  EXPECT_EQ(document.at("format"), "tovani-project");
  // New exports are written as version 2.
  EXPECT_EQ(document.at("version"), 2);

  const auto imported = bob.send("POST", "/projects/import", exported.body, {"Content-Type: application/json"});
  ASSERT_EQ(imported.status / 100, 2) << imported.body;
  const auto copy = imported.json().as_object();
  // The import must create a project and not hand bob the one that belongs to ann; the counts
  // below show that hers was neither moved nor doubled.
  EXPECT_NE(copy.at("id"), project.at("id"));
  EXPECT_EQ(copy.at("name"), "剧本一");
  EXPECT_EQ(copy.at("type"), "剧本");
  EXPECT_EQ(bob.get("/projects").json().at("data").as_array().size(), 1u);
  EXPECT_EQ(ann.get("/projects").json().at("data").as_array().size(), 1u);
}

TEST_F(ProjectsTest, ImportRefusesWhatIsNotAnExportDocument) {
  ApiClient ann = signedIn("ann@example.com");
  // The documents fail at different depths: not an object, no format, a foreign format, a project
  // type that does not exist, and no JSON at all.
  for (const char* body : {"[1,2,3]", "{}", R"({"format":"other","version":1,"project":{}})",
                           R"({"format":"tovani-project","version":1,"project":{"name":"x","type":"电影"}})",
                           "not json"}) {
    const auto response = ann.send("POST", "/projects/import", std::string(body), {"Content-Type: application/json"});
    EXPECT_EQ(response.status, 400) << body;
    EXPECT_FALSE(response.errorMessage().empty()) << body;
  }
  EXPECT_EQ(ann.get("/projects").json().at("data").as_array().size(), 0u);
}

}  // namespace
}  // namespace tovani::testing
