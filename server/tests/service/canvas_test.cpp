/*
 * Checks over HTTP that a project's canvas document is stored as text and returned byte for byte,
 * also after a server restart. The helpers create a project and send the document raw, so no JSON
 * library on the test's side alters it on the way. Refused writes, whether for shape, owner or
 * size, are followed by another read to show that the earlier content is still there.
 */
#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

namespace json = boost::json;

class CanvasTest : public ServiceTest {
 protected:
  std::string createProject(const ApiClient& client) {
    return std::string(client.post("/projects", {{"name", "画布"}, {"type", "漫剧"}}).json().at("id").as_string());
  }
  // Uses send with a ready string because building the body from a JSON value would already
  // normalise the spellings under test.
  static HttpResponse putText(const ApiClient& client, const std::string& projectId, const std::string& text) {
    return client.send("PUT", "/projects/" + projectId + "/canvas", text, {"Content-Type: application/json"});
  }
};

// A document as the page writes it, padded with an inline image to the wanted size.
std::string canvasText(std::size_t inlineBytes) {
  std::string image = "data:image/png;base64,";
  image.append(inlineBytes, 'A');
  return R"({"nodes":[{"id":"n1","type":"image","title":"雨夜 \u2014 邮局","position":{"x":1.50,"y":-0},)"
         R"("width":340,"height":240,"metadata":{"url":")" + image + R"(","ratio":"16:9"}}],)"
         R"("edges":[],"viewport":{"x":0.1,"y":2e1,"zoom":1.0},"backgroundMode":"dots"})";
}

TEST_F(CanvasTest, StoredTextComesBackByteForByte) {
  const auto owner = signedIn("owner@example.com");
  const auto projectId = createProject(owner);
  const auto before = owner.get("/projects/" + projectId + "/canvas");
  EXPECT_EQ(before.status, 200);
  // A canvas that was never saved reads as an empty object, not as 404.
  EXPECT_EQ(before.body, "{}");

  // Escapes, number spellings and key order that a parse-and-rebuild would change.
  for (std::size_t size : {std::size_t(0), std::size_t(5) * 1024 * 1024}) {
    const std::string text = canvasText(size);
    ASSERT_EQ(putText(owner, projectId, text).status, 200) << size;
    const auto loaded = owner.get("/projects/" + projectId + "/canvas");
    EXPECT_EQ(loaded.status, 200);
    // EXPECT_TRUE keeps a failure from printing megabytes; the message gives the size instead.
    EXPECT_TRUE(loaded.body == text) << "document of " << text.size() << " bytes changed";
    // rfind at position 0 is a prefix test, so a charset after the type is allowed.
    EXPECT_EQ(loaded.headers.at("content-type").rfind("application/json", 0), 0u);
  }
  restart();
  const ApiClient again(server().origin(), owner.token());
  // The 5 MiB document was written last and replaced the small one, so it is the one expected
  // here.
  EXPECT_EQ(again.get("/projects/" + projectId + "/canvas").body, canvasText(5 * 1024 * 1024));
}

TEST_F(CanvasTest, RefusesOtherShapesAndOtherUsersWithoutChangingAnything) {
  const auto owner = signedIn("owner@example.com");
  const auto projectId = createProject(owner);
  const std::string stored = canvasText(16);
  ASSERT_EQ(putText(owner, projectId, stored).status, 200);

  // The three cases are text that is not JSON, JSON whose root is an array, and an object with the
  // right keys whose nodes is not an array.
  for (const std::string& bad : {std::string("not json"), std::string("[]"),
                                std::string(R"({"nodes":{},"edges":[],"viewport":{},"backgroundMode":"dots"})")}) {
    const auto refused = putText(owner, projectId, bad);
    EXPECT_EQ(refused.status, 400) << bad;
    EXPECT_FALSE(refused.errorMessage().empty());
  }
  const auto stranger = signedIn("stranger@example.com");
  EXPECT_EQ(stranger.get("/projects/" + projectId + "/canvas").status, 404);
  // The document itself is valid, so the 404 can only come from the project belonging to someone
  // else.
  EXPECT_EQ(putText(stranger, projectId, canvasText(0)).status, 404);
  EXPECT_EQ(anonymous().get("/projects/" + projectId + "/canvas").status, 401);
  EXPECT_EQ(owner.get("/projects/" + projectId + "/canvas").body, stored);
}

TEST_F(CanvasTest, OversizedBodyIsRefusedWithTheLimit) {
  // Restarts before signing in, because the limit is a start-up argument and clients are bound to
  // the server's origin.
  restart({"--max-body-mb", "1"});
  const auto owner = signedIn("owner@example.com");
  const auto projectId = createProject(owner);
  // The padding alone is 2 MiB, twice the limit just set.
  const auto refused = putText(owner, projectId, canvasText(2 * 1024 * 1024));
  EXPECT_EQ(refused.status, 413);
  EXPECT_NE(refused.errorMessage().find("1 MB"), std::string::npos) << refused.body;
  EXPECT_EQ(owner.get("/projects/" + projectId + "/canvas").body, "{}");
}

}  // namespace
}  // namespace tovani::testing
