/*
 * Checks a user's provider settings from two sides: what the service's API returns, and what the
 * fake provider recorded as the requests that reached it. userWithKey saves the key and the models
 * first, and later calls that carry no key depend on that saved one. Discovery calls list the
 * provider's models, using a typed key if there is one. Each test gets its own fixture and so its
 * own provider, which is why the list of recorded requests can be expected to start empty.
 */
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "support/ai_fixture.h"

namespace tovani::testing {
namespace {

using ProviderTest = AiServiceTest;

// Binary mode keeps the bytes as they are stored, and the string may hold zero bytes, which find
// passes over like any other. A file that cannot be opened gives an empty string.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST_F(ProviderTest, KeyIsUsedButNeverShownLoggedOrStoredInTheClear) {
  ApiClient user = userWithKey("key@example.com");
  const auto settings = user.get("/provider");
  ASSERT_EQ(settings.status, 200);
  EXPECT_EQ(settings.json().at("hasApiKey"), true);
  EXPECT_EQ(settings.json().at("baseUrl").as_string(), provider().baseUrl());
  EXPECT_EQ(settings.json().at("chatModels").as_array(), boost::json::array{"gpt-4o-mini"});

  // Use the key for every kind of call, then look everywhere it might have leaked.
  ASSERT_EQ(user.post("/models/discover", {{"baseUrl", provider().baseUrl()}}).status, 200);
  const auto text = user.post("/ai/text", {{"prompt", "你好"}});
  ASSERT_EQ(text.status, 200) << text.body;
  const auto requests = provider().requests();
  // Needed because the loop below would pass without checking anything if no request had been
  // recorded.
  ASSERT_FALSE(requests.empty());
  // Neither the discovery nor the text request carried a key, so the header seen here must have
  // been filled from the saved one.
  for (const auto& request : requests) {
    EXPECT_EQ(request.at("headers").at("authorization").as_string(), std::string("Bearer ") + kApiKey);
  }

  EXPECT_EQ(settings.body.find(kApiKey), std::string::npos);
  EXPECT_EQ(text.body.find(kApiKey), std::string::npos);
  server().stop();  // flushes the log and checkpoints the database
  EXPECT_EQ(server().log().find(kApiKey), std::string::npos);
  // Reads the raw files, the database among them, instead of asking the service, so a key stored
  // as plain text would be found wherever it lies in a file.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(fileBytes(entry.path()).find(kApiKey), std::string::npos) << entry.path();
    }
  }
  // The word struct is required, as stat is also the name of the function called below.
  struct stat keyFile {};
  ASSERT_EQ(stat((dataDir() / "provider-secret.key").c_str(), &keyFile), 0);
  // st_mode also holds the file type, which the mask 0777 removes. What is left must be 0600: the
  // owner may read and write, nobody else anything.
  EXPECT_EQ(keyFile.st_mode & 0777, 0600);
}

// An empty apiKey means "unchanged", while an empty image model and list do clear what userWithKey
// had saved.
TEST_F(ProviderTest, EmptyKeyKeepsTheStoredOneAndModelsAreReplaced) {
  ApiClient user = userWithKey("keep@example.com");
  const auto saved = user.put("/provider/models", {{"apiKey", ""},
                                                   {"chatModel", "deepseek-chat"},
                                                   {"chatModels", {"deepseek-chat", "gpt-4o-mini", "deepseek-chat"}},
                                                   {"imageModel", ""},
                                                   {"imageModels", boost::json::array{}},
                                                   {"videoModel", "sora-2"}});
  ASSERT_EQ(saved.status, 200) << saved.body;
  const auto settings = user.get("/provider").json();
  EXPECT_EQ(settings.at("hasApiKey"), true);
  EXPECT_EQ(settings.at("chatModel").as_string(), "deepseek-chat");
  // Of the three names sent, the second deepseek-chat is dropped and the order of first appearance
  // stays.
  EXPECT_EQ(settings.at("chatModels").as_array(), (boost::json::array{"deepseek-chat", "gpt-4o-mini"}));
  EXPECT_EQ(settings.at("imageModels").as_array(), boost::json::array{});
  // The request had no videoModels field; the list read back holds the model given as videoModel.
  EXPECT_EQ(settings.at("videoModels").as_array(), boost::json::array{"sora-2"});

  // Typing no key here shows that the saved one still works, beyond hasApiKey merely saying so.
  // The added slash must not make the address count as another one.
  const auto discovered = user.post("/models/discover", {{"baseUrl", provider().baseUrl() + "/"}});
  ASSERT_EQ(discovered.status, 200) << discovered.body;
  EXPECT_EQ(discovered.json().at("data").as_array().front(),
            (boost::json::object{{"id", "gpt-4o-mini"}, {"owned_by", "openai"}}));
  EXPECT_EQ(provider().requests().back().at("headers").at("authorization").as_string(),
            std::string("Bearer ") + kApiKey);

  // Another user's settings are their own.
  ApiClient other = signedIn("other@example.com");
  EXPECT_EQ(other.get("/provider").json().at("hasApiKey"), false);
  // With no key typed and none saved there is nothing to send, so the caller gets a 400 with
  // advice instead of a provider error.
  const auto refused = other.post("/models/discover", {{"baseUrl", provider().baseUrl()}});
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.errorMessage(), "请先在模型设置中保存 API Key");
}

TEST_F(ProviderTest, DiscoveryOnlyReachesTheConfiguredProvider) {
  ApiClient user = userWithKey("foreign@example.com");
  const std::string configured = provider().baseUrl();
  // Cuts out what lies between the last colon and the path: with the colon at 16 and "/v1" at 21,
  // that is 21 - 16 - 1 = 4 characters from 17 on.
  const std::string port = configured.substr(configured.rfind(':') + 1, configured.find("/v1") - configured.rfind(':') - 1);
  // Each entry differs from the configured address as text, even where it could lead to the same
  // server, as localhost with the same port may. The last one drops the three characters of "/v1".
  const std::vector<std::string> foreign = {
      "http://169.254.169.254/latest",
      configured + "/..",
      configured + "//",
      "http://localhost:" + port + "/v1",
      configured.substr(0, configured.size() - 3),
  };
  for (const auto& baseUrl : foreign) {
    const auto response = user.post("/models/discover", {{"baseUrl", baseUrl}, {"apiKey", "sk-other"}});
    EXPECT_EQ(response.status, 400) << baseUrl;
    EXPECT_EQ(response.errorMessage(), "只能连接管理员配置的中转接口地址") << baseUrl;
  }
  // Refusing has to come before connecting: otherwise the typed key would already have been sent
  // to the address.
  EXPECT_TRUE(provider().requests().empty());

  // One trailing slash is accepted, where two were refused above. The typed key wins over the
  // saved one and loses its surrounding spaces.
  const auto allowed = user.post("/models/discover", {{"baseUrl", configured + "/"}, {"apiKey", " sk-typed "}});
  EXPECT_EQ(allowed.status, 200) << allowed.body;
  EXPECT_EQ(provider().requests().back().at("headers").at("authorization").as_string(), "Bearer sk-typed");
}

TEST_F(ProviderTest, ModelListInAnotherShapeIsReportedAsSuch) {
  ApiClient user = userWithKey("shape@example.com");
  // Three kinds of entry: a bare name, an object with an empty id, and an object without owned_by.
  // The empty one is left out, the others get an empty owned_by, and b-model stays before a-model
  // because nothing is sorted.
  provider().control("models", {{"data", {"b-model", {{"id", ""}}, {{"id", "a-model"}}}}});
  const auto plain = user.post("/models/discover", {{"baseUrl", provider().baseUrl()}});
  ASSERT_EQ(plain.status, 200) << plain.body;
  EXPECT_EQ(plain.json().at("data").as_array(),
            (boost::json::array{{{"id", "b-model"}, {"owned_by", ""}}, {{"id", "a-model"}, {"owned_by", ""}}}));

  // The provider's 401 becomes a 502, because a 401 from the service itself tells callers that
  // their own session has ended.
  provider().control("fail", {{"rules", {{{"path", "/v1/models"}, {"status", 401}, {"message", "bad key"}}}}});
  const auto rejected = user.post("/models/discover", {{"baseUrl", provider().baseUrl()}});
  EXPECT_EQ(rejected.status, 502);
  EXPECT_EQ(rejected.errorMessage(), "模型服务拒绝了 API Key，请检查模型设置。模型服务说明：bad key");
}

}  // namespace
}  // namespace tovani::testing
