/*
 * Makes a fake provider misbehave on request and checks what the caller sees: an HTTP error status
 * while no text has gone out, or a closing error event once some has. A test puts its rules in
 * through provider().control, posts a question, then compares the answer and, where a backup
 * matters, the models the provider recorded. Rules and recorded requests live in the provider
 * between calls, so each loop resets it first on every round. The time limits set by the fixture
 * apply to all the tests, and the elapsed-time checks depend on them.
 */
#include "support/ai_fixture.h"
#include "support/stream_reader.h"

namespace tovani::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Short limits, so that each fault shows within a few seconds.
class ProviderFaultTest : public AiServiceTest {
 protected:
  std::vector<std::string> extraArgs() const override {
    // Values are in seconds. The first-byte limit of 2 lies below the deadline of 3, so a silent
    // main model still leaves about 1 s for the backup.
    return {"--provider-first-byte-timeout", "2", "--provider-idle-timeout", "1.5", "--provider-deadline", "3"};
  }
};

const boost::json::object kQuestion{{"messages", {{{"role", "user"}, {"content", "讲个故事"}}}}};

// Both models are known to the fake provider, so each fails only as told.
boost::json::object knownBackup() { return chatModelsWithBackup("deepseek-chat"); }

// Gives fractional seconds, so that bounds such as 2.5 compare exactly and are not cut to whole
// seconds. The steady clock keeps the result right if the system time is changed meanwhile.
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// By the time the fault comes, status 200 and some text are already sent, so the failure can only
// be told inside the stream, as its last event.
TEST_F(ProviderFaultTest, AStreamCutShortEndsWithWhyAndNeverWithDone) {
  ApiClient user = userWithKey("cut@example.com");
  const std::vector<std::pair<std::string, std::string>> faults = {
      {"cut", "回答中断：模型服务提前结束了回答，已保留收到的部分"},
      {"reset", "回答中断：模型服务断开了连接，已保留收到的部分"},
      {"error", "回答中断：模型服务报告了错误，已保留收到的部分。模型服务说明：upstream exploded"},
      {"stall", "回答中断：模型服务长时间没有继续回答，已保留收到的部分"},
  };
  for (const auto& [fault, reason] : faults) {
    provider().control("reset");
    provider().control("chat", {{"replies", {"一二三四五六"}}});
    // The reply goes out two characters at a time and the fault comes after 2 pieces: 一二 and 三四
    // arrive, 五六 is lost. Every rule carries the message, but only the "error" fault is expected
    // to show it.
    provider().control("fail", {{"rules",
                                 {{{"path", "/chat/completions"},
                                   {"streamFault", fault},
                                   {"after", 2},
                                   {"message", "upstream exploded"}}}}});
    const auto start = Clock::now();
    const auto answer = user.post("/ai/text/stream", kQuestion);
    EXPECT_EQ(answer.status, 200) << fault;
    // Comparing the whole body also proves that nothing follows the error event, neither a further
    // piece nor a closing mark of success.
    EXPECT_EQ(answer.body, "data: {\"text\":\"一二\"}\n\ndata: {\"text\":\"三四\"}\n\ndata: {\"error\":\"" + reason +
                               "\"}\n\n")
        << fault;
    EXPECT_LT(secondsSince(start), 2.5) << fault;  // a stall ends with the idle limit of 1.5 s
  }
}

// A fault before the first piece (after is 0) leaves the caller with nothing yet, so the service
// can still switch models unnoticed. That is why the streaming route behaves like the plain one
// here.
TEST_F(ProviderFaultTest, AnErrorOrUnreadableAnswerTriesTheBackupAndIsShownWhenNoneIsLeft) {
  ApiClient user = userWithKey("event@example.com", knownBackup());
  const std::vector<boost::json::object> faults = {
      {{"path", "/chat/completions"}, {"streamFault", "error"}, {"after", 0}, {"message", "overloaded"}},
      {{"path", "/chat/completions"}, {"html", true}},
  };
  for (const auto& fault : faults) {
    for (const char* path : {"/ai/text", "/ai/text/stream"}) {
      provider().control("reset");
      // The rule is copied and narrowed to the main model; left as it is, it would hit the backup
      // too and no answer could succeed.
      auto mainOnly = fault;
      mainOnly["model"] = "deepseek-chat";
      provider().control("fail", {{"rules", {mainOnly}}});
      const auto answer = user.post(path, kQuestion);
      EXPECT_EQ(answer.status, 200) << path << " " << boost::json::serialize(fault) << ": " << answer.body;
      // The exact list shows that the main model was asked once, without a retry, and the backup
      // after it.
      EXPECT_EQ(modelsAsked("/v1/chat/completions"), (std::vector<std::string>{"deepseek-chat", "gpt-4o-mini"}))
          << path << " " << boost::json::serialize(fault);
    }
  }

  // This user has a single chat model and the rules name none, so there is nothing to fall back
  // on. With no text sent yet, even the stream route can answer 502.
  ApiClient single = userWithKey("single@example.com");
  provider().control("reset");
  provider().control("fail", {{"rules", {faults[0]}}});
  const auto reported = single.post("/ai/text/stream", kQuestion);
  EXPECT_EQ(reported.status, 502);
  EXPECT_EQ(reported.errorMessage(), "模型服务报告了错误。模型服务说明：overloaded");
  provider().control("reset");
  provider().control("fail", {{"rules", {faults[1]}}});
  const auto unreadable = single.post("/ai/text", kQuestion);
  EXPECT_EQ(unreadable.status, 502);
  EXPECT_EQ(unreadable.errorMessage(), "模型服务返回了无法识别的内容");
}

TEST_F(ProviderFaultTest, RateLimitsAndUnavailabilityArePassedOnWithTheProvidersReason) {
  ApiClient user = userWithKey("limits@example.com");
  // A rule for the provider, followed by what the service must make of it. The 30 in the first
  // rule has to come back twice, as the retry-after header and inside the message. The shape
  // differs between the cases, yet the provider's own words must come through both times.
  struct Case {
    boost::json::object rule;
    long status;
    std::string retryAfter;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{{"status", 429}, {"retryAfter", 30}, {"shape", "string"}, {"message", "Too many requests"}},
       429,
       "30",
       "模型服务请求过于频繁，请 30 秒后重试。模型服务说明：Too many requests"},
      {{{"status", 503}, {"shape", "detail"}, {"message", "maintenance"}},
       503,
       "",
       "模型服务暂时不可用（503）。模型服务说明：maintenance"},
  };
  for (const auto& item : cases) {
    for (const char* path : {"/ai/text", "/ai/text/stream"}) {
      provider().control("reset");
      provider().control("fail", {{"rules", {item.rule}}});
      const auto answer = user.post(path, kQuestion);
      EXPECT_EQ(answer.status, item.status) << path;
      EXPECT_EQ(answer.header("retry-after"), item.retryAfter) << path;
      EXPECT_EQ(answer.errorMessage(), item.message) << path;
    }
  }
}

// The first part delays one request by 1 s, under the first-byte limit of 2 s, and expects
// success. The second part silences both models, since its rule names none.
TEST_F(ProviderFaultTest, ASilentProviderTimesOutWithinOneDeadlineForAllItsModels) {
  ApiClient user = userWithKey("silent@example.com", knownBackup());
  // A slow first byte within its limit is simply waited for.
  provider().control("fail", {{"rules", {{{"path", "/chat/completions"}, {"delayMs", 1000}, {"times", 1}}}}});
  EXPECT_EQ(user.post("/ai/text", kQuestion).status, 200);

  for (const char* path : {"/ai/text", "/ai/text/stream"}) {
    provider().control("reset");
    provider().control("fail", {{"rules", {{{"path", "/chat/completions"}, {"hang", true}}}}});
    const auto start = Clock::now();
    const auto answer = user.post(path, kQuestion);
    // The main model gives up after the first-byte limit of 2 s, the backup at the deadline of 3 s.
    EXPECT_LT(secondsSince(start), 4.5) << path;
    // No byte was passed on before time ran out, so both routes can still report a plain 504.
    EXPECT_EQ(answer.status, 504) << path;
    EXPECT_EQ(answer.errorMessage(), "模型服务响应超时，请稍后重试。备用模型也未能完成") << path;
    EXPECT_EQ(modelsAsked("/v1/chat/completions"), (std::vector<std::string>{"deepseek-chat", "gpt-4o-mini"}));
  }
}

}  // namespace
}  // namespace tovani::testing
