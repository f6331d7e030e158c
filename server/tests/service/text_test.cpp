/*
 * Checks chat answers, whole and streamed, together with the change to a backup model when the
 * main one fails. The fake provider is given replies or failure rules first. The test then posts
 * as a signed-in user and compares the answer with the requests the provider recorded, since the
 * order of models asked shows whether the backup was tried. Some tests reset the provider between
 * rounds, which empties that record and drops the rules.
 */
#include "support/ai_fixture.h"
#include "support/stream_reader.h"

namespace tovani::testing {
namespace {

using TextTest = AiServiceTest;

// The fake provider has no "main-model", so without a rule for it the call ends in a 404 and the
// backup takes over.
boost::json::object chatWithBackup() { return chatModelsWithBackup("main-model"); }

TEST_F(TextTest, AnswersInTheOpenAiShapeWithTheUsersModel) {
  ApiClient user = userWithKey("text@example.com");
  provider().control("chat", {{"replies", {"第一句回答"}}});
  const auto answer = user.post("/ai/text", {{"prompt", "写一句开场白"}, {"system", "你是编剧"}});
  ASSERT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.json().at("choices").at(0).at("message").at("content").as_string(), "第一句回答");

  // A single prompt becomes a conversation: "system" turns into the first message and "prompt"
  // into the user's.
  const auto sent = provider().requests().back().at("body").as_object();
  EXPECT_EQ(sent.at("model").as_string(), "gpt-4o-mini");
  EXPECT_EQ(sent.at("messages"),
            (boost::json::array{{{"role", "system"}, {"content", "你是编剧"}}, {{"role", "user"}, {"content", "写一句开场白"}}}));

  const auto conversation =
      user.post("/ai/text", {{"messages", {{{"role", "user"}, {"content", "问"}}, {{"role", "assistant"}, {"content", "答"}}}},
                             {"temperature", 0.3},
                             {"maxTokens", 0}});
  ASSERT_EQ(conversation.status, 200) << conversation.body;
  const auto conversationSent = provider().requests().back().at("body").as_object();
  EXPECT_EQ(conversationSent.at("temperature").as_double(), 0.3);
  // A limit of 0 stands for no limit. It must be left out of the request, not sent on as zero.
  EXPECT_FALSE(conversationSent.contains("max_tokens"));
}

TEST_F(TextTest, BackupModelAnswersWhenTheMainOneFails) {
  struct Failure {
    const char* name;
    boost::json::object rule;
  };
  const std::vector<Failure> failures = {
      {"server error", {{"model", "main-model"}, {"status", 500}}},
      {"rate limit", {{"model", "main-model"}, {"status", 429}}},
      {"connection dropped", {{"model", "main-model"}, {"drop", true}}},
      {"unknown model", {}},  // the fake provider does not know "main-model" at all
  };
  ApiClient user = userWithKey("backup@example.com", chatWithBackup());
  for (const auto& failure : failures) {
    // Starting from an empty record lets the comparison below demand exactly two calls, main model
    // first, in each round.
    provider().control("reset");
    if (!failure.rule.empty()) provider().control("fail", {{"rules", {failure.rule}}});
    const auto answer = user.post("/ai/text", {{"prompt", "你好"}});
    ASSERT_EQ(answer.status, 200) << failure.name << ": " << answer.body;
    EXPECT_EQ(answer.json().at("choices").at(0).at("message").at("content").as_string(), "模拟回答：你好");
    EXPECT_EQ(modelsAsked("/v1/chat/completions"), (std::vector<std::string>{"main-model", "gpt-4o-mini"}))
        << failure.name;
  }
}

TEST_F(TextTest, TheMainModelsFailureIsReportedWhenEveryModelFails) {
  ApiClient user = userWithKey("allfail@example.com", chatModelsWithBackup("deepseek-chat"));
  // Both models fail in different ways so that the reported one can be told apart. The status 429,
  // the 30 seconds and the quoted text belong to the main model, and "model overloaded" must not
  // appear.
  provider().control(
      "fail", {{"rules",
                {{{"model", "deepseek-chat"}, {"status", 429}, {"retryAfter", 30}, {"message", "Rate limit reached"}},
                 {{"model", "gpt-4o-mini"}, {"status", 500}, {"message", "model overloaded"}}}}});
  for (const char* path : {"/ai/text", "/ai/text/stream"}) {
    const auto answer = user.post(path, {{"messages", {{{"role", "user"}, {"content", "你好"}}}}});
    EXPECT_EQ(answer.status, 429) << path;
    EXPECT_EQ(answer.header("retry-after"), "30") << path;
    EXPECT_EQ(answer.errorMessage(), "模型服务请求过于频繁，请 30 秒后重试。模型服务说明：Rate limit reached。备用模型也未能完成")
        << path;
  }

  // A rejected key is not a model problem: no backup is tried.
  provider().control("reset");
  // Without a model in it the rule applies to the backup as well, so a second attempt would show
  // up as a second name in modelsAsked(). The provider's 401 reaches the caller as 502, because
  // the caller's own sign-in is not what was refused.
  provider().control("fail", {{"rules", {{{"status", 401}, {"message", "invalid key"}}}}});
  const auto refused = user.post("/ai/text", {{"prompt", "你好"}});
  EXPECT_EQ(refused.status, 502);
  EXPECT_EQ(refused.errorMessage(), "模型服务拒绝了 API Key，请检查模型设置。模型服务说明：invalid key");
  EXPECT_EQ(modelsAsked("/v1/chat/completions"), std::vector<std::string>{"deepseek-chat"});
}

TEST_F(TextTest, ClearMessagesWithoutKeyOrModel) {
  ApiClient noKey = signedIn("nokey@example.com");
  const auto missingKey = noKey.post("/ai/text", {{"prompt", "你好"}});
  EXPECT_EQ(missingKey.status, 400);
  EXPECT_EQ(missingKey.errorMessage(), "请先在模型设置中保存 API Key");

  auto noChat = defaultModels();
  noChat["chatModel"] = "";
  noChat["chatModels"] = boost::json::array{};
  ApiClient noModel = userWithKey("nomodel@example.com", noChat);
  const auto missingModel = noModel.post("/ai/text/stream", {{"messages", {{{"role", "user"}, {"content", "你好"}}}}});
  EXPECT_EQ(missingModel.status, 400);
  EXPECT_EQ(missingModel.errorMessage(), "请先在模型设置中选择对话模型");
  // Both refusals come before the provider is called.
  EXPECT_TRUE(provider().requests().empty());
}

TEST_F(TextTest, StreamArrivesPieceByPieceBeforeTheAnswerIsComplete) {
  ApiClient user = userWithKey("stream@example.com");
  // The reply has 11 characters, comma included. In pieces of three that makes 3 + 3 + 3 + 2,
  // counted in characters and not in UTF-8 bytes, and the last two are the ones held back.
  provider().control("chat", {{"replies", {"春眠不觉晓，处处闻啼鸟"}}});
  // The provider holds back its last piece until told to go on.
  provider().control("stream", {{"pieceChars", 3}, {"pieceDelayMs", 1}, {"holdBeforeLast", true}});
  const std::string body = R"({"messages":[{"role":"user","content":"背一首诗"}]})";
  StreamReader reader(user.origin() + "/api/ai/text/stream", user.token(), body);

  // The third piece has arrived while the provider still holds the fourth, which a service that
  // collected the whole answer first could not manage.
  ASSERT_TRUE(waitUntil([&] { return reader.received().find("处处闻") != std::string::npos; }))
      << "received so far: " << reader.received();
  EXPECT_EQ(reader.received().find("啼鸟"), std::string::npos);
  EXPECT_EQ(reader.received().find("[DONE]"), std::string::npos);

  provider().control("release");
  // The full text is compared after the reader has ended, since more could arrive until then.
  reader.join();
  EXPECT_EQ(reader.status(), 200);
  EXPECT_EQ(reader.received(),
            "data: {\"text\":\"春眠不\"}\n\ndata: {\"text\":\"觉晓，\"}\n\ndata: {\"text\":\"处处闻\"}\n\n"
            "data: {\"text\":\"啼鸟\"}\n\ndata: [DONE]\n\n");
}

TEST_F(TextTest, StreamFailingBeforeItsFirstPieceAnswersWithAnErrorStatus) {
  ApiClient user = userWithKey("streamfail@example.com", chatWithBackup());
  // Neither model can answer: the main one is unknown and the backup gets a 503. As no piece has
  // been sent, the response can still carry an error status and a JSON body. The message speaks of
  // the main model's 404, not of the 503.
  provider().control("fail", {{"rules", {{{"model", "gpt-4o-mini"}, {"status", 503}, {"message", "boom"}}}}});
  const auto failed = user.post("/ai/text/stream", {{"messages", {{{"role", "user"}, {"content", "你好"}}}}});
  EXPECT_EQ(failed.status, 502);
  EXPECT_EQ(failed.header("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(failed.errorMessage(),
            "模型服务返回错误（404）。模型服务说明：The model `main-model` does not exist。备用模型也未能完成");
  EXPECT_EQ(modelsAsked("/v1/chat/completions"), (std::vector<std::string>{"main-model", "gpt-4o-mini"}));

  // The backup streams when the main model is unknown.
  provider().control("reset");
  const auto streamed = user.post("/ai/text/stream", {{"messages", {{{"role", "user"}, {"content", "你好"}}}}});
  EXPECT_EQ(streamed.status, 200);
  EXPECT_NE(streamed.body.find("data: [DONE]"), std::string::npos);
}

}  // namespace
}  // namespace tovani::testing
