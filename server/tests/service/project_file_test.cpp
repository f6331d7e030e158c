/*
 * Exports projects through the API, imports the documents again and compares what comes back, down
 * to the media bytes. An import makes new ids and new media files, so the tests check that
 * references inside chapters, plans, canvas and versions were moved to them. Other tests damage an
 * export document or the stored media and expect a refusal that leaves no project or file behind,
 * or a failed export. ProjectFileTest reads media both over HTTP and straight from the data
 * folder.
 */
#include "support/base64.h"
#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

namespace json = boost::json;

// Repeatable bytes that cover the whole range, zero included. With seed 1, index 0 gives 1, index
// 1 gives 132 and index 2 gives 263 % 256 = 7. The i / 251 term moves the pattern on every 251
// bytes; without it the data would repeat every 256 bytes and a lost or swapped block could go
// unnoticed.
std::string sampleBytes(std::size_t size, int seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed + i / 251) % 256);
  return bytes;
}

class ProjectFileTest : public ServiceTest {
 protected:
  std::string get(const ApiClient& client, const std::string& path) {
    const auto response = client.get(path);
    EXPECT_EQ(response.status, 200) << path;
    return response.body;
  }
  // Media is fetched from the bare origin without a token, since the stored urls are already full
  // paths on the server.
  HttpResponse media(const std::string& url) { return httpRequest("GET", server().origin() + url, std::nullopt); }
  // Counts every entry in the folder, thumbnails included. The iterator throws if the folder does
  // not exist yet, so call this after something was uploaded.
  std::size_t mediaFiles() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dataDir() / "media")) ++count;
    return count;
  }
};

TEST_F(ProjectFileTest, ExportThenImportBringsBackTheWholeProject) {
  const auto owner = signedIn("owner@example.com");
  const std::string source(
      owner.post("/projects", {{"name", "深海第七区"}, {"type", "小说"}}).json().at("id").as_string());

  const std::string image = sampleBytes(700000, 1);
  const std::string audio = sampleBytes(90000, 2);
  const auto imageAsset = owner.post("/assets", {{"projectId", source}, {"kind", "image"}, {"name", "封面.png"},
                                                 {"dataUrl", "data:image/png;base64," + base64(image)}}).json();
  const auto audioAsset = owner.post("/assets", {{"projectId", source}, {"kind", "audio"}, {"name", "雨声.mp3"},
                                                 {"dataUrl", "data:audio/mpeg;base64," + base64(audio)}}).json();
  const std::string imageUrl(imageAsset.at("url").as_string());
  // The thumbnail need not be a real picture here; five known bytes are enough to recognise it
  // after the import.
  owner.put("/assets/" + std::string(imageAsset.at("id").as_string()) + "/thumbnail",
            {{"thumbnailDataUrl", "data:image/jpeg;base64," + base64("thumb")}});

  const auto first = owner.post("/projects/" + source + "/chapters", json::object{}).json();
  const std::string firstId(first.at("id").as_string());
  owner.put("/chapters/" + firstId, {{"title", "第一夜"}, {"content", "潮水退去。"}});
  const auto second = owner.post("/projects/" + source + "/chapters", json::object{}).json();
  // Only the content is set, so this chapter keeps the title the service gave it, which the copy
  // must show as well.
  owner.put("/chapters/" + std::string(second.at("id").as_string()), {{"content", "灯塔亮了。"}});
  owner.put("/projects/" + source + "/creative-state", {{"brief", "深海"}, {"bible", "不能上岸"}, {"kind", "小说"}});
  // The plan holds a chapter id inside free-form structure, a reference the import has to rewrite
  // along with the chapter itself.
  owner.put("/projects/" + source + "/writing-structure",
            {{"structure", {{"chapterPlans", json::array{{{"chapterNo", 1}, {"title", "第一夜"}, {"chapterId", firstId}}}}}}});
  // This has to come after the chapter texts are written: the snapshot is expected to hold the
  // first chapter's content at the end of the test.
  owner.post("/projects/" + source + "/versions", {{"chapterId", firstId}, {"label", "手动保存"}, {"source", "manual"}});
  // The canvas refers to the image both by path and by the absolute address the page resolves it to.
  const std::string canvas =
      R"({"nodes":[{"id":"a","type":"image","metadata":{"url":"http://127.0.0.1:3210)" + imageUrl +
      R"("}},{"id":"b","type":"image","metadata":{"url":")" + imageUrl +
      R"("}}],"edges":[{"id":"e","fromNodeId":"a","toNodeId":"b"}],"viewport":{"x":5,"y":6,"zoom":0.5},"backgroundMode":"lines"})";
  ASSERT_EQ(owner.send("PUT", "/projects/" + source + "/canvas", canvas, {"Content-Type: application/json"}).status, 200);

  const auto exported = owner.get("/projects/" + source + "/export");
  ASSERT_EQ(exported.status, 200);
  const auto document = exported.json();
  EXPECT_EQ(document.at("format"), "tovani-project");

  // Imported by another user (as on another machine): a new project with new ids.
  const auto other = signedIn("other@example.com");
  // The body goes back exactly as exported, without being parsed and written again, so the test
  // covers the document a user would have saved.
  const auto imported = other.send("POST", "/projects/import", exported.body, {"Content-Type: application/json"});
  ASSERT_EQ(imported.status, 201) << imported.body;
  const std::string copy(imported.json().at("id").as_string());
  EXPECT_NE(copy, source);
  EXPECT_EQ(imported.json().at("name"), "深海第七区");
  EXPECT_EQ(imported.json().at("type"), "小说");

  const auto chapters = json::parse(get(other, "/projects/" + copy + "/chapters")).at("data").as_array();
  ASSERT_EQ(chapters.size(), 2u);
  EXPECT_EQ(chapters[0].at("title"), "第一夜");
  EXPECT_EQ(chapters[0].at("content"), "潮水退去。");
  EXPECT_EQ(chapters[1].at("title"), "第2章");
  EXPECT_EQ(chapters[1].at("content"), "灯塔亮了。");
  EXPECT_NE(chapters[0].at("id").as_string(), firstId);

  const auto state = json::parse(get(other, "/projects/" + copy + "/creative-state"));
  EXPECT_EQ(state.at("bible"), "不能上岸");
  const auto structure = json::parse(get(other, "/projects/" + copy + "/writing-structure"));
  // The plan must name the copy's chapter. Keeping the old id would leave it pointing into another
  // user's project.
  EXPECT_EQ(structure.at("structure").at("chapterPlans").at(0).at("chapterId"), chapters[0].at("id"));

  const auto assets = json::parse(get(other, "/assets?projectId=" + copy)).at("data").as_array();
  ASSERT_EQ(assets.size(), 2u);
  std::string newImageUrl;
  for (const auto& asset : assets) {
    const std::string url(asset.at("url").as_string());
    EXPECT_NE(url, std::string(imageAsset.at("url").as_string()));
    EXPECT_NE(url, std::string(audioAsset.at("url").as_string()));
    if (asset.at("kind") == "image") {
      newImageUrl = url;
      // Compared inside EXPECT_TRUE so that a failure does not print 700000 bytes of binary data.
      EXPECT_TRUE(media(url).body == image);
      EXPECT_EQ(media(std::string(asset.at("metadata").at("thumbnailUrl").as_string())).body, "thumb");
    } else {
      EXPECT_TRUE(media(url).body == audio);
      EXPECT_EQ(media(url).headers.at("content-type"), "audio/mpeg");
    }
  }

  // The canvas comes back with its media pointing at the new files.
  const auto restored = json::parse(get(other, "/projects/" + copy + "/canvas"));
  auto expected = json::parse(canvas);
  // Only the path part is replaced: the absolute address keeps its origin and the relative one
  // stays relative. Everything else in the canvas must equal what was sent.
  expected.at("nodes").at(0).at("metadata").at("url") = "http://127.0.0.1:3210" + newImageUrl;
  expected.at("nodes").at(1).at("metadata").at("url") = newImageUrl;
  EXPECT_EQ(restored, expected);

  // The export of the copy carries the version, linked to the new chapter.
  const auto again = json::parse(get(other, "/projects/" + copy + "/export"));
  ASSERT_EQ(again.at("versions").as_array().size(), 1u);
  EXPECT_EQ(again.at("versions").at(0).at("chapterId"), chapters[0].at("id"));
  // The id also sits inside the snapshot, a second place besides the version's own chapterId that
  // has to follow the new chapter.
  EXPECT_EQ(again.at("versions").at(0).at("snapshot").at("chapters").at(0).at("id"), chapters[0].at("id"));
  EXPECT_EQ(again.at("versions").at(0).at("snapshot").at("chapters").at(0).at("content"), "潮水退去。");
}

TEST_F(ProjectFileTest, BrokenFilesAreRefusedAndLeaveNothingBehind) {
  const auto owner = signedIn("owner@example.com");
  const std::string source(owner.post("/projects", {{"name", "样本"}, {"type", "漫剧"}}).json().at("id").as_string());
  owner.post("/assets", {{"projectId", source}, {"kind", "image"}, {"name", "a.png"},
                         {"dataUrl", "data:image/png;base64," + base64("picture")}});
  auto document = owner.get("/projects/" + source + "/export").json();
  // Taken after the upload, so the source picture is already counted and any increase comes from a
  // refused import.
  const std::size_t filesBefore = mediaFiles();

  // Each broken document is a copy of one good export with a single thing changed, so a refusal
  // can be put down to that change.
  auto brokenMedia = document;
  brokenMedia.at("assets").at(0).at("content") = "@@not base64@@";
  auto notMedia = document;
  notMedia.at("assets").at(0).at("mediaType") = "text/html";
  auto noProject = document;
  noProject.as_object().erase("project");
  auto badChapters = document;
  badChapters.at("chapters") = "第一章";
  auto canvasWithoutEdges = document;
  canvasWithoutEdges.as_object()["canvas"] = {
      {"nodes", json::array{}}, {"viewport", json::object{}}, {"backgroundMode", "dots"}};
  auto canvasNotAnObject = document;
  canvasNotAnObject.as_object()["canvas"] = json::array{};
  // The last body is an array and not an object, so even its outermost shape is wrong.
  for (const auto& body : {brokenMedia, notMedia, noProject, badChapters, canvasWithoutEdges, canvasNotAnObject,
                           json::value(json::array{1, 2})}) {
    const auto refused = owner.post("/projects/import", body);
    EXPECT_EQ(refused.status, 400) << json::serialize(body).substr(0, 200);
    // The page puts "导入失败：" in front of whatever the service says.
    EXPECT_FALSE(refused.errorMessage().empty()) << refused.body;
    // rfind with position 0 matches only at the start, so this says the message does not begin
    // with the prefix. Otherwise the page would show it twice.
    EXPECT_NE(refused.errorMessage().rfind("导入失败", 0), 0u) << refused.body;
  }
  // The one project left is the source itself.
  EXPECT_EQ(owner.get("/projects").json().at("data").as_array().size(), 1u);
  EXPECT_EQ(mediaFiles(), filesBefore);
}

TEST_F(ProjectFileTest, ExportFailsWhenAMediaFileCannotBeRead) {
  const auto owner = signedIn("owner@example.com");
  const std::string source(owner.post("/projects", {{"name", "样本"}, {"type", "漫剧"}}).json().at("id").as_string());
  const auto asset = owner.post("/assets", {{"projectId", source}, {"kind", "image"}, {"name", "封面.png"},
                                            {"dataUrl", "data:image/png;base64," + base64(sampleBytes(5000, 3))}});
  // The leading slash has to go: appending an absolute path with / would discard dataDir().
  // "/media/a.png" becomes "media/a.png" inside the data folder.
  const auto file = dataDir() / std::string(asset.json().at("url").as_string()).substr(1);
  // A first export that succeeds shows that the later failures come from the file and not from the
  // project.
  ASSERT_EQ(owner.get("/projects/" + source + "/export").status, 200);

  // Gone, and in its place something that opens but cannot be read.
  std::filesystem::remove(file);
  const auto missing = owner.get("/projects/" + source + "/export");
  // The directory takes the file's name only after the missing case was requested, as the two
  // states exclude each other.
  std::filesystem::create_directory(file);
  const auto unreadable = owner.get("/projects/" + source + "/export");
  for (const auto& failed : {missing, unreadable}) {
    EXPECT_EQ(failed.status, 500) << failed.body.substr(0, 200);
    // The message names the asset, so the user can tell which one to replace. A document without
    // the picture must not pass for a complete export.
    EXPECT_EQ(failed.errorMessage(), "导出失败：素材“封面.png”的文件无法读取");
  }
}

TEST_F(ProjectFileTest, FilesOfTheFirstFormatStillImport) {
  const auto owner = signedIn("owner@example.com");
  // A version 1 document here carries the project's own fields alone. Absent chapters and canvas
  // must read as empty and not make the import fail.
  const json::value first = {{"format", "tovani-project"}, {"version", 1}, {"exportedAt", "2026-01-01T00:00:00.000Z"},
                             {"project", {{"name", "旧项目"}, {"type", "剧本"}, {"progress", 40}}}};
  const auto imported = owner.post("/projects/import", first);
  ASSERT_EQ(imported.status, 201) << imported.body;
  const std::string id(imported.json().at("id").as_string());
  EXPECT_EQ(imported.json().at("progress"), 40);
  EXPECT_TRUE(owner.get("/projects/" + id + "/chapters").json().at("data").as_array().empty());
  EXPECT_EQ(owner.get("/projects/" + id + "/canvas").body, "{}");
}

}  // namespace
}  // namespace tovani::testing
