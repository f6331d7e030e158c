/*
 * Drives the asset endpoints of a running server: a data URL is uploaded to a project, listed,
 * fetched by its URL and given a thumbnail. The fixture signs in an owner and creates one project
 * before each test; uploads carry a token, while stored files are fetched with plain requests.
 * Refusals are checked by the reply and by counting entries in the media folder, so rejected input
 * must leave nothing on disk. The last test plants a file and symbolic links and asks for them
 * through paths that lead out of the folder.
 */
#include <unistd.h>

#include <fstream>

#include "support/base64.h"
#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

namespace json = boost::json;

// Gives the same bytes on every run, for example index 7 is 217 + 1 = 218. i * 31 alone would
// repeat every 256 bytes; adding i / 7 breaks that, so a range served from an offset wrong by 256
// does not compare equal.
std::string sampleBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + i / 7) % 256);
  return bytes;
}

class AssetsTest : public ServiceTest {
 protected:
  // The base set-up has to come first, since signing in and creating the project need the service
  // it provides.
  void SetUp() override {
    ServiceTest::SetUp();
    owner = signedIn("owner@example.com");
    projectId = std::string(owner.post("/projects", {{"name", "素材"}, {"type", "漫剧"}}).json().at("id").as_string());
  }

  // The target is the owner's project whichever client is passed, which is how a stranger's upload
  // comes to be refused. The file name stays the same too, even when the data URL declares another
  // type.
  HttpResponse upload(const ApiClient& client, const std::string& kind, const std::string& dataUrl) {
    return client.post("/assets", {{"projectId", projectId}, {"kind", kind}, {"name", "雨夜.png"}, {"dataUrl", dataUrl}});
  }

  // Sends no token, so a test using it also shows that media is served without one.
  HttpResponse media(const std::string& path, std::vector<std::string> headers = {}) {
    return httpRequest("GET", server().origin() + path, std::nullopt, headers);
  }

  // Counts direct entries of any sort, links included. directory_iterator throws when the folder
  // does not exist, so the folder must be there even before the first upload.
  std::size_t storedFiles() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dataDir() / "media")) ++count;
    return count;
  }

  // A placeholder without an origin; SetUp replaces it before a test body runs.
  ApiClient owner{""};
  std::string projectId;
};

TEST_F(AssetsTest, UploadIsListedAndServedWithRanges) {
  const std::string bytes = sampleBytes(300000);
  const auto uploaded = upload(owner, "image", "data:image/png;base64," + base64(bytes));
  ASSERT_EQ(uploaded.status, 201) << uploaded.body;
  const auto asset = uploaded.json();
  EXPECT_EQ(asset.at("kind"), "image");
  EXPECT_EQ(asset.at("name"), "雨夜.png");
  const std::string url(asset.at("url").as_string());
  ASSERT_EQ(url.rfind("/media/", 0), 0u);
  // At least 128 random bits in the name: 32 hex digits before the extension.
  EXPECT_GE(url.size() - std::string("/media/").size() - std::string(".png").size(), 32u);

  const auto list = owner.get("/assets?projectId=" + projectId).json().at("data").as_array();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].at("url").as_string(), url);
  EXPECT_EQ(list[0].at("id"), asset.at("id"));

  const auto whole = media(url);  // no token: pages load media by URL
  EXPECT_EQ(whole.status, 200);
  // Compared inside EXPECT_TRUE so that a mismatch does not print 300000 bytes of binary data.
  EXPECT_TRUE(whole.body == bytes);
  EXPECT_EQ(whole.headers.at("content-type"), "image/png");
  EXPECT_EQ(whole.headers.at("accept-ranges"), "bytes");
  EXPECT_NE(whole.headers.at("cache-control").find("max-age=31536000"), std::string::npos);
  EXPECT_FALSE(whole.headers.at("last-modified").empty());
  const std::string tag = whole.headers.at("etag");

  // Both ends count, so 1000-1999 is exactly 1000 bytes.
  const auto part = media(url, {"Range: bytes=1000-1999"});
  EXPECT_EQ(part.status, 206);
  EXPECT_TRUE(part.body == bytes.substr(1000, 1000));
  EXPECT_EQ(part.headers.at("content-range"), "bytes 1000-1999/300000");
  // A range without a start means the last bytes of the file, here 299990 to 299999.
  const auto tail = media(url, {"Range: bytes=-10"});
  EXPECT_EQ(tail.status, 206);
  EXPECT_TRUE(tail.body == bytes.substr(bytes.size() - 10));
  // The last valid offset is 299999, so this is the first one past the end. The 416 reply names
  // the full size for the client to correct itself.
  const auto outside = media(url, {"Range: bytes=300000-"});
  EXPECT_EQ(outside.status, 416);
  EXPECT_EQ(outside.headers.at("content-range"), "bytes */300000");
  EXPECT_EQ(media(url, {"If-None-Match: " + tag}).status, 304);
  EXPECT_EQ(httpRequest("HEAD", server().origin() + url, std::nullopt).headers.at("content-length"), "300000");

  // Thumbnails are JPEG only and show up in the listing.
  const std::string assetId(asset.at("id").as_string());
  // The declared type alone decides here: PNG is refused, and the same request with a JPEG type
  // passes below.
  EXPECT_EQ(owner.put("/assets/" + assetId + "/thumbnail", {{"thumbnailDataUrl", "data:image/png;base64,AAAA"}}).status,
            400);
  ASSERT_EQ(owner.put("/assets/" + assetId + "/thumbnail", {{"thumbnailDataUrl", "data:image/jpeg;base64,/9j/4AAQ"}})
                .status,
            200);
  const auto listed = owner.get("/assets?projectId=" + projectId).json();
  const std::string thumbnail(listed.at("data").at(0).at("metadata").at("thumbnailUrl").as_string());
  // The eight base64 characters decode to six bytes. The length is given explicitly because one of
  // them is zero and would otherwise end the string early.
  EXPECT_EQ(media(thumbnail).body, std::string("\xff\xd8\xff\xe0\x00\x10", 6));
}

TEST_F(AssetsTest, AMediaNodeMayHoldAnotherSortOfMediaFile) {
  const std::string bytes = sampleBytes(4000);
  // Kind and media type are independent: the kind is kept as sent, while the served content type
  // follows the data URL, even though the uploaded name ends in .png.
  const auto uploaded = upload(owner, "image", "data:video/mp4;base64," + base64(bytes));
  ASSERT_EQ(uploaded.status, 201) << uploaded.body;
  EXPECT_EQ(uploaded.json().at("kind"), "image");
  const auto served = media(std::string(uploaded.json().at("url").as_string()));
  EXPECT_TRUE(served.body == bytes);
  EXPECT_EQ(served.headers.at("content-type"), "video/mp4");
}

TEST_F(AssetsTest, BadInputIsRefusedInChineseAndStoresNothing) {
  const std::string png = "data:image/png;base64," + base64("png bytes");
  struct Case {
    std::string kind;
    std::string dataUrl;
    std::string message;
  };
  // Each message is a fragment to look for in the reply. YWJ has three characters where base64
  // needs groups of four, and an empty payload counts as undecodable too. The last row pairs valid
  // data with an unknown kind, so only the kind can be the reason for refusal.
  const Case cases[] = {
      {"image", "not a data url", "data URL"},
      {"image", "data:image/png,plain", "data URL"},
      {"image", "data:image/png;base64,@@@@", "无法解码"},
      {"image", "data:image/png;base64,YWJ", "无法解码"},
      {"image", "data:image/png;base64,", "无法解码"},
      {"audio", "data:text/html;base64,PGh0bWw+", "不是图片、视频或音频"},
      {"image", "data:application/pdf;base64,JVBERg==", "不是图片、视频或音频"},
      {"document", png, "素材类型"},
  };
  for (const auto& c : cases) {
    const auto refused = upload(owner, c.kind, c.dataUrl);
    EXPECT_EQ(refused.status, 400) << c.dataUrl;
    EXPECT_NE(refused.errorMessage().find(c.message), std::string::npos) << refused.body;
  }
  const auto stranger = signedIn("stranger@example.com");
  // Someone else's project answers 404 and not 403, so the reply does not reveal that it exists.
  EXPECT_EQ(upload(stranger, "image", png).status, 404);
  EXPECT_EQ(stranger.get("/assets?projectId=" + projectId).status, 404);
  EXPECT_EQ(anonymous().post("/assets", json::object{}).status, 401);
  EXPECT_TRUE(owner.get("/assets?projectId=" + projectId).json().at("data").as_array().empty());
  // Must be checked before the valid upload below, which adds the first file.
  EXPECT_EQ(storedFiles(), 0u);

  const auto asset = upload(owner, "image", png).json();
  EXPECT_EQ(stranger.put("/assets/" + std::string(asset.at("id").as_string()) + "/thumbnail",
                         {{"thumbnailDataUrl", "data:image/jpeg;base64,/9j/4AAQ"}})
                .status,
            404);
  EXPECT_EQ(storedFiles(), 1u);
}

TEST_F(AssetsTest, MediaPathsCannotLeaveTheMediaFolder) {
  const auto asset = upload(owner, "image", "data:image/png;base64," + base64("inside")).json();
  ASSERT_TRUE(asset.as_object().contains("url"));
  // Files that exist outside the media folder, and a link inside it pointing out.
  std::ofstream(dataDir() / "secret.txt") << "secret";
  // Asserted because without the links the requests below would get their 404 merely for a missing
  // file.
  ASSERT_EQ(symlink((dataDir() / "secret.txt").c_str(), (dataDir() / "media" / "link.txt").c_str()), 0);
  ASSERT_EQ(symlink("/etc", (dataDir() / "media" / "etcdir").c_str()), 0);

  // %2e, %2f and %5c stand for dot, slash and backslash, so a check made before decoding would
  // miss those paths. The link paths contain no dots at all; only resolving the link shows that
  // they lead outside. A missing file and the bare folder give the same 404.
  for (const char* path :
       {"/media/../secret.txt", "/media/%2e%2e/secret.txt", "/media/%2E%2E%2Fsecret.txt", "/media/..%2fsecret.txt",
        "/media/..%2Ftovani.db", "/media/%2fetc%2fpasswd", "/media//etc/passwd", "/media/link.txt",
        "/media/etcdir/passwd", "/media/etcdir%2fpasswd", "/media/..%5csecret.txt", "/media/nothing.png",
        "/media/"}) {
    const auto response = httpRequest("GET", server().origin() + path, std::nullopt);
    EXPECT_EQ(response.status, 404) << path;
    EXPECT_EQ(response.body.find("secret"), std::string::npos) << path;
  }
  // An ordinary file must still be served, which rules out that the 404s above come from media
  // serving failing altogether.
  EXPECT_EQ(httpRequest("GET", server().origin() + std::string(asset.at("url").as_string()), std::nullopt).body,
            "inside");
}

}  // namespace
}  // namespace tovani::testing
