/*
 * Checks how trouble with the model provider is turned into what the client sees: a status, a
 * Chinese message, an optional Retry-After and the decision whether another model may be tried.
 * answerFailure handles answers that arrived with an error status, and transferFailure handles
 * calls that broke off before a full answer. Both yield a ProviderError, which reply() turns into
 * a response. The last test checks the origin comparison that decides whether a URL belongs to the
 * provider.
 */
#include <gtest/gtest.h>

#include "outbound/origin.h"
#include "provider/provider_failure.h"

namespace tovani {
namespace {

TEST(ProviderFailure, EachAnswerGetsItsStatusMessageAndFallback) {
  struct Case {
    long status;
    std::string body;
    std::string retryAfter;
    // The status passed on to the client, which often differs from the provider's: 401, 404 and
    // 500 become 502, while 429 and 503 are kept.
    int ours;
    std::string message;
    bool tryAnother;
    std::string passedRetryAfter;
  };
  // The reason may stand in error.message, in error itself, in detail or in message; an HTML body
  // adds nothing. A refused key or refused content would not improve with another model, so no
  // fallback follows, but a 400 whose code is model_not_found allows one just as a 404 does.
  const std::vector<Case> cases = {
      {401, R"({"error":{"message":"bad key"}})", "", 502, "模型服务拒绝了 API Key，请检查模型设置。模型服务说明：bad key", false, ""},
      {429, R"({"error":"slow down"})", "30", 429, "模型服务请求过于频繁，请 30 秒后重试。模型服务说明：slow down", true, "30"},
      // Only a plain number of seconds is repeated to the client.
      {429, "", "Wed, 21 Oct 2015 07:28:00 GMT", 429, "模型服务请求过于频繁，请稍后重试", true, ""},
      {503, R"({"detail":"maintenance"})", "5", 503, "模型服务暂时不可用（503）。模型服务说明：maintenance", true, "5"},
      {500, "<html><body>oops</body></html>", "", 502, "模型服务暂时不可用（500）", true, ""},
      {404, R"({"error":{"message":"no such model"}})", "", 502, "模型服务返回错误（404）。模型服务说明：no such model", true, ""},
      {400, R"({"error":{"code":"model_not_found","message":"x"}})", "", 502, "模型服务返回错误（400）。模型服务说明：x", true, ""},
      {400, R"({"message":"内容不合规"})", "", 502, "模型服务返回错误（400）。模型服务说明：内容不合规", false, ""},
  };
  for (const auto& item : cases) {
    const ProviderError error = answerFailure(item.status, item.body, item.retryAfter);
    EXPECT_EQ(error.status(), item.ours) << item.status << " " << item.body;
    EXPECT_EQ(error.what(), item.message) << item.status << " " << item.body;
    EXPECT_EQ(error.tryAnotherModel(), item.tryAnother) << item.status << " " << item.body;
    EXPECT_EQ(error.retryAfter(), item.passedRetryAfter) << item.status << " " << item.body;
  }
}

TEST(ProviderFailure, ALongReasonIsCutBetweenCharacters) {
  std::string reason;
  // 300 characters of 3 bytes each. The expected cut is after 200 characters, which is 600 bytes,
  // followed by an ellipsis.
  for (int i = 0; i < 300; ++i) reason += "好";
  const std::string message = answerFailure(400, R"({"error":")" + reason + R"("})").what();
  const std::string prefix = "模型服务返回错误（400）。模型服务说明：";
  // Must hold before the next line, whose substr would throw if the message were shorter than the
  // prefix.
  ASSERT_EQ(message.substr(0, prefix.size()), prefix);
  EXPECT_EQ(message.substr(prefix.size()), reason.substr(0, 200 * 3) + "…");
}

TEST(ProviderFailure, TransferFailuresAreToldInChinese) {
  using outbound::Failure;
  const std::vector<std::tuple<Failure, int, std::string>> cases = {
      {Failure::CannotConnect, 502, "无法连接模型服务，请检查中转接口地址或稍后重试"},
      {Failure::ConnectTimeout, 504, "连接模型服务超时，请稍后重试"},
      {Failure::NoAnswer, 504, "模型服务响应超时，请稍后重试"},
      {Failure::DeadlineReached, 504, "模型服务响应超时，请稍后重试"},
      {Failure::Stalled, 504, "模型服务长时间没有继续回答，请稍后重试"},
      {Failure::Broken, 502, "模型服务断开了连接，回答不完整，请稍后重试"},
  };
  for (const auto& [failure, status, message] : cases) {
    // The English text of the transfer error must not reach the client: the message is chosen by
    // the kind of failure alone.
    const ProviderError error = transferFailure(outbound::TransferError(failure, "Timeout was reached"));
    EXPECT_EQ(error.status(), status) << message;
    EXPECT_EQ(error.what(), message);
    EXPECT_TRUE(error.tryAnotherModel()) << message;
  }
  // A call nobody waits for any more is never repeated with another model.
  EXPECT_FALSE(transferFailure(outbound::TransferError(Failure::Stopped, "")).tryAnotherModel());
}

TEST(ProviderFailure, TheMainFailureIsKeptWhenTheBackupsFailToo) {
  // withBackupsFailed keeps the status and waiting time of the first failure and only adds a
  // sentence, so the client learns why the main model failed.
  const ProviderError reported = answerFailure(429, R"({"error":{"message":"rate limited"}})", "12").withBackupsFailed();
  EXPECT_EQ(reported.status(), 429);
  EXPECT_EQ(std::string(reported.what()), "模型服务请求过于频繁，请 12 秒后重试。模型服务说明：rate limited。备用模型也未能完成");
  const Reply reply = reported.reply();
  EXPECT_EQ(reply.status, 429);
  EXPECT_NE(std::find(reply.headers.begin(), reply.headers.end(), std::pair<std::string, std::string>{"Retry-After", "12"}),
            reply.headers.end());
}

TEST(Origin, TheKeyGoesOnlyToTheProvidersOwnSchemeHostAndPort) {
  const std::string base = "https://relay.example";
  // The parsed parts are compared, not the beginnings of the texts. The host matches in either
  // case, and :443 equals no port because it is the https default. An impossible port or a missing
  // scheme gives no origin, hence no match.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://relay.example/v1/files/a.png", true},
      {"https://RELAY.example:443/x", true},
      {"https://relay.example.evil.net/x", false},  // a look-alike host shares the text's start
      {"https://relay.example@evil.net/x", false},  // what precedes "@" is a user name
      {"https://relay.example:8443/x", false},
      {"http://relay.example/x", false},
      {"ftp://relay.example/x", false},
      {"https://relay.example:99999/x", false},
      {"relay.example/x", false},
  };
  for (const auto& [url, same] : cases) EXPECT_EQ(outbound::sameOrigin(url, base), same) << url;
  // The colons inside the brackets belong to the IPv6 host; the port is what follows the closing
  // bracket.
  EXPECT_TRUE(outbound::sameOrigin("http://[::1]:8080/a", "http://[::1]:8080/v1"));
  EXPECT_FALSE(outbound::sameOrigin("http://[::1]:8081/a", "http://[::1]:8080/v1"));

  const auto address = outbound::parseWebAddress("http://127.0.0.1:3210/media/a.png?v=1#top");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->origin, (outbound::Origin{"http", "127.0.0.1", 3210}));
  // The path comes without the query and the fragment, so it can be compared with a plain media
  // path.
  EXPECT_EQ(address->path, "/media/a.png");
}

}  // namespace
}  // namespace tovani
