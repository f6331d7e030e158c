#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "support/ai_fixture.h"
#include "support/test_backend.h"

namespace tovani::testing {
namespace {

namespace fs = std::filesystem;

// A 1x1 PNG.
constexpr const char* kPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

// Uploads the PNG into a new project of the user; returns its /media/ path.
std::string storedPicture(const ApiClient& user) {
  const auto project = user.post("/projects", {{"name", "图库"}, {"type", "漫剧"}}).json().at("id");
  const auto uploaded = user.post("/assets", {{"projectId", project},
                                              {"kind", "image"},
                                              {"name", "图"},
                                              {"dataUrl", std::string("data:image/png;base64,") + kPng}});
  EXPECT_EQ(uploaded.status, 201) << uploaded.body;
  return std::string(uploaded.json().at("url").as_string());
}

using FilesTest = AiServiceTest;

TEST_F(FilesTest, LinksInTheMediaFolderAreNeitherServedNorHandedToTheProvider) {
  ApiClient user = userWithKey("files@example.com");
  const std::string stored = storedPicture(user);

  // What someone with a foothold on the machine might leave in the folder:
  // a link to the key file, and a hard link to a file from elsewhere.
  const fs::path media = dataDir() / "media";
  fs::create_symlink(dataDir() / "provider-secret.key", media / "key.png");
  const fs::path outside = dataDir().parent_path() / "outside.png";
  fs::copy_file(media / fs::path(stored).filename(), outside);
  fs::create_hard_link(outside, media / "copy.png");

  for (const char* name : {"key.png", "copy.png"}) {
    const auto served = httpRequest("GET", user.origin() + "/media/" + name, std::nullopt);
    EXPECT_EQ(served.status, 404) << name;
  }
  EXPECT_EQ(httpRequest("GET", user.origin() + stored, std::nullopt).status, 200);

  const auto started =
      user.post("/ai/image", {{"prompt", "参考生成"}, {"ratio", "1:1"},
                              {"referenceUrls", {"/media/key.png", "/media/copy.png", stored}}});
  ASSERT_EQ(started.status, 202) << started.body;
  const std::string id(started.json().at("id").as_string());
  ASSERT_TRUE(waitUntil([&] { return user.get("/tasks/" + id + "/refresh").json().at("status") == "completed"; }));
  const auto sent = provider().requests().back().at("body").as_object();
  EXPECT_EQ(sent.at("image"), (boost::json::array{std::string("data:image/png;base64,") + kPng}));
}

class DataFolderTest : public ServiceTest {
 protected:
  // The usual umask, which would leave new files readable by everyone.
  void SetUp() override { previous_ = ::umask(022); }
  void TearDown() override { ::umask(previous_); }

 private:
  mode_t previous_ = 0;
};

TEST_F(DataFolderTest, ANewDataFolderIsPrivateToTheUser) {
  start();
  ApiClient user = signedIn("modes@example.com");
  const std::string mediaFile = fs::path(storedPicture(user)).filename();

  struct Case {
    fs::path path;
    fs::perms mode;
  };
  const auto ownerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
  std::vector<Case> cases = {
      {dataDir(), fs::perms::owner_all},
      {dataDir() / "provider-secret.key", ownerReadWrite},
      {dataDir() / "media", fs::perms::owner_all},
      {dataDir() / "media" / mediaFile, ownerReadWrite},
  };
  // On PostgreSQL the data lives in the cluster, not in the folder.
  if (!TestBackend::postgres()) {
    for (const char* name : {"tovani.db", "tovani.db-wal", "tovani.db-shm"}) cases.push_back({dataDir() / name, ownerReadWrite});
  }
  for (const auto& c : cases) {
    ASSERT_TRUE(fs::exists(c.path)) << c.path;
    EXPECT_EQ(fs::status(c.path).permissions() & fs::perms::all, c.mode) << c.path;
  }
}

TEST_F(DataFolderTest, AKeyFileThatIsALinkStopsTheStart) {
  // With PostgreSQL the operator names the shared key file, wherever it lives.
  if (TestBackend::postgres()) GTEST_SKIP() << "the key file the service makes itself exists only with SQLite";
  fs::create_directories(dataDir());
  const fs::path chosen = dataDir().parent_path() / "chosen.key";
  std::ofstream(chosen) << std::string(32, 'k');
  fs::create_symlink(chosen, dataDir() / "provider-secret.key");
  try {
    start();
    FAIL() << "the service started with a linked key file";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("is a symbolic link"), std::string::npos) << error.what();
  }
  // The link's target was neither used nor made the owner's alone.
  EXPECT_EQ(fs::status(chosen).permissions() & fs::perms::others_read, fs::perms::others_read);
}

}  // namespace
}  // namespace tovani::testing
