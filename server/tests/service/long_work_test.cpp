#include <functional>

#include "support/ai_fixture.h"
#include "support/stream_reader.h"

namespace tovani::testing {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kQuestion = R"({"messages":[{"role":"user","content":"讲个故事"}]})";

bool lastProviderCallAborted(FakeProvider& provider) {
  const auto requests = provider.requests();
  return !requests.empty() && requests.back().at("aborted").as_bool();
}

// The provider's limits stay at their defaults (minutes), so a provider call
// that ends within seconds ended because its caller left.
using LeavingTest = AiServiceTest;

TEST_F(LeavingTest, LeavingStopsTheProviderCallAndKeepsNothing) {
  ApiClient user = userWithKey("leave@example.com");
  const std::string novel(user.post("/projects", {{"name", "小说"}, {"type", "小说"}}).json().at("id").as_string());
  struct Case {
    const char* name;
    std::string path;
    std::string body;
    bool midStream;  // leaves while the answer is coming, not before it begins
  };
  const std::vector<Case> cases = {
      {"text", "/api/ai/text", kQuestion, false},
      {"stream", "/api/ai/text/stream", kQuestion, true},
      {"writer", "/api/ai/writer", R"({"projectId":")" + novel + R"(","operation":"plan","brief":"修复师"})", false},
  };
  for (const auto& item : cases) {
    provider().control("reset");
    if (item.midStream) {
      provider().control("stream", {{"holdBeforeLast", true}});
    } else {
      provider().control("fail", {{"rules", {{{"path", "/chat/completions"}, {"hang", true}}}}});
    }
    StreamReader reader(user.origin() + item.path, user.token(), item.body);
    // Leave only once the call is with the provider (and, for the stream, once
    // the answer is coming): on a busy machine a fixed wait may end before that.
    ASSERT_TRUE(waitUntil([&] { return !provider().requests().empty(); })) << item.name;
    if (item.midStream) {
      ASSERT_TRUE(waitUntil([&] { return reader.received().find("data: {\"text\"") != std::string::npos; }))
          << reader.received();
    }
    reader.leave();
    reader.join();
    const auto left = Clock::now();
    EXPECT_TRUE(waitUntil([&] { return lastProviderCallAborted(provider()); }, std::chrono::seconds(5))) << item.name;
    EXPECT_LT(Clock::now() - left, std::chrono::seconds(2)) << item.name;
  }
  // The writer's plan never arrived, so nothing of it was stored.
  const auto state = user.get("/projects/" + novel + "/creative-state");
  ASSERT_EQ(state.status, 200) << state.body;
  EXPECT_EQ(state.json().at("brief").as_string(), "");
}

class SmallPoolTest : public AiServiceTest {
 protected:
  std::vector<std::string> extraArgs() const override { return {"--workers", "1", "--ai-workers", "1"}; }
};

TEST_F(SmallPoolTest, OpenStreamsNeverHoldUpShortRequests) {
  ApiClient user = userWithKey("pool@example.com");
  ApiClient again(user.origin());
  const auto timed = [](const std::function<HttpResponse()>& send) {
    const auto start = Clock::now();
    const auto response = send();
    EXPECT_EQ(response.status, 200) << response.body;
    return Clock::now() - start;
  };
  const auto signIn = [&] {
    return again.post("/auth/login", {{"email", "pool@example.com"}, {"password", "password123"}});
  };
  // Hashing the password takes its own, widely varying time on a busy machine;
  // a pool held by the streams would instead keep sign-in waiting until they
  // are released below, which the generous bound still tells apart.
  const auto signInAlone = timed(signIn);

  provider().control("stream", {{"holdBeforeLast", true}});
  std::vector<std::unique_ptr<StreamReader>> readers;
  for (int i = 0; i < 3; ++i) {
    readers.push_back(std::make_unique<StreamReader>(user.origin() + "/api/ai/text/stream", user.token(), kQuestion));
  }
  // Whichever came first holds the only long-work thread; the others wait for it.
  ASSERT_TRUE(waitUntil([&] {
    return std::any_of(readers.begin(), readers.end(), [](const auto& reader) { return !reader->received().empty(); });
  }));

  for (int round = 0; round < 3; ++round) {
    EXPECT_LT(timed(signIn), signInAlone * 3 + std::chrono::seconds(2)) << "sign-in, round " << round;
    EXPECT_LT(timed([&] { return user.get("/projects"); }), std::chrono::seconds(1)) << "projects, round " << round;
  }

  // Released, every stream runs to its end, one after the other.
  provider().control("reset");
  for (auto& reader : readers) {
    reader->join();
    EXPECT_NE(reader->received().find("data: [DONE]"), std::string::npos) << reader->received();
  }
}

}  // namespace
}  // namespace tovani::testing
