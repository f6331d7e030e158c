/*
 * Checks how AssetServer resolves paths, unpacks files and names media types, using small tables
 * built in memory. FixtureTable compresses each file and owns the strings that its entries view,
 * so it has to live as long as those entries are used. The AssetLookup fixture fills such a table
 * afresh for each test, while the later tests cover a table without a main page, data that cannot
 * be unpacked, and mediaTypeFor on its own.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "assets/asset_server.h"
#include "assets/media_type.h"

namespace tovani {
namespace {

// Builds a table the way the build step does: every file Brotli-compressed.
class FixtureTable {
 public:
  void add(std::string path, std::string contents) {
    // `size` goes into the encoder as the capacity and comes back as the length written, which is
    // why the buffer is cut to it afterwards.
    std::size_t size = BrotliEncoderMaxCompressedSize(contents.size()) + 16;
    std::string packed(size, '\0');
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, contents.size(),
                          reinterpret_cast<const uint8_t*>(contents.data()), &size,
                          reinterpret_cast<uint8_t*>(packed.data()));
    packed.resize(size);
    paths_.push_back(std::move(path));
    packed_.push_back(std::move(packed));
    // The views are taken from the stored strings, after the moves. The third field is the
    // unpacked length.
    entries_.push_back({paths_.back(), packed_.back(), contents.size()});
  }
  // Take the table after the last add(): a growing vector may move its entries and leave an
  // earlier span dangling.
  std::span<const EmbeddedAsset> table() const { return entries_; }

 private:
  std::deque<std::string> paths_, packed_;  // stable addresses for the views
  std::vector<EmbeddedAsset> entries_;
};

class AssetLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    files.add("/index.html", "<!doctype html><title>Tovani AI 漫剧工坊</title>");
    files.add("/assets/index-abc.js", "console.log('主页')");
    files.add("/assets/index-abc.css", "body{}");
    files.add("/director/index.html", "<!doctype html><title>3D导演台</title>");
    // The explicit length of 8 keeps the three NUL bytes; without it the string would end after
    // "glTF\x02", at five.
    files.add("/director/models/ue-mannequin-retopology.glb", std::string("glTF\x02\0\0\0", 8));
    files.add("/a b.txt", "space");
    files.add("/about.html", "<html>about</html>");
    files.add("/empty.json", "");
  }
  FixtureTable files;
};

TEST_F(AssetLookup, ResolvesPathsInTheDocumentedOrder) {
  const AssetServer server(files.table());
  const std::pair<std::string, std::string> cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/director", "/director/index.html"},
      {"/director/", "/director/index.html"},
      {"/director/index.html?instanceId=7&theme=dark", "/director/index.html"},
      {"/director/index.html#top", "/director/index.html"},
      {"/a%20b.txt", "/a b.txt"},
      {"/about", "/about.html"},
      {"/assets/index-abc.js", "/assets/index-abc.js"},
      {"/no/such/page", "/index.html"},
  };
  for (const auto& [request, expected] : cases) {
    const auto served = server.serve(request);
    // Stops the test here if nothing was found, before the empty result is dereferenced.
    ASSERT_TRUE(served) << request;
    EXPECT_EQ(served->path, expected) << request;
  }
  // Unlike "/no/such/page" above, these get no main page, so a missing script, style sheet or
  // model is not answered with HTML.
  for (const char* missing : {"/assets/missing.js", "/director/assets/missing.css", "/director/models/other.glb"}) {
    EXPECT_FALSE(server.serve(missing)) << missing;
  }
}

TEST_F(AssetLookup, ServesTheDecompressedBytesWithTheirMediaType) {
  const AssetServer server(files.table());
  // "/empty.json" shows that a file of zero bytes is still found and typed, not taken for a
  // missing one.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"/", "text/html", "<!doctype html><title>Tovani AI 漫剧工坊</title>"},
      {"/assets/index-abc.js", "text/javascript", "console.log('主页')"},
      {"/assets/index-abc.css", "text/css", "body{}"},
      {"/director/models/ue-mannequin-retopology.glb", "model/gltf-binary", std::string("glTF\x02\0\0\0", 8)},
      {"/empty.json", "application/json", ""},
  };
  for (const auto& [request, type, bytes] : cases) {
    const auto served = server.serve(request);
    ASSERT_TRUE(served) << request;
    EXPECT_EQ(served->mediaType, type) << request;
    EXPECT_EQ(served->bytes, bytes) << request;
  }
}

TEST(AssetLookupWithoutMainPage, AnswersNotFound) {
  EXPECT_FALSE(AssetServer({}).serve("/"));
  FixtureTable onlyDirector;
  onlyDirector.add("/director/index.html", "<html></html>");
  const AssetServer server(onlyDirector.table());
  // The director page has its own entry and still resolves; the two requests below have no
  // "/index.html" to fall back to.
  EXPECT_TRUE(server.serve("/director"));
  EXPECT_FALSE(server.serve("/unknown"));
  EXPECT_FALSE(server.serve("/"));
}

TEST(AssetLookupCorruptEntry, IsReportedNotServedAsGarbage) {
  // The entry is found by its path but its data is no Brotli stream, so the failure has to surface
  // as an exception rather than as "not found".
  const EmbeddedAsset broken[] = {{"/index.html", "not brotli at all", 40}};
  EXPECT_THROW(AssetServer(broken).serve("/"), std::runtime_error);
}

TEST(MediaType, FallsBackToTheContentsWhenTheNameSaysNothing) {
  // "/IMAGE.PNG" has no contents, so its name alone decides, in either case. The dot in
  // "/dir.v2/file" belongs to a directory and must not be read as the start of an extension.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"/page", "  <!DOCTYPE html><html>", "text/html"},
      {"/model", "glTF....", "model/gltf-binary"},
      {"/picture", "\x89PNG\r\n", "image/png"},
      {"/blob", "\x01\x02", "application/octet-stream"},
      {"/IMAGE.PNG", "", "image/png"},
      {"/dir.v2/file", "plain", "application/octet-stream"},
  };
  for (const auto& [path, contents, type] : cases) EXPECT_EQ(mediaTypeFor(path, contents), type) << path;
}

}  // namespace
}  // namespace tovani
