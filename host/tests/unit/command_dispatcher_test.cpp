/*
 * Sends JSON command messages through the dispatcher of a HostApp and checks the outcome, with a
 * test server as the cloud service and a map in memory as the credential store. Bridge::call()
 * turns the callback answer into a blocking call, so most tests read as plain sequences. The
 * overlap and stall tests use invokeMessage() directly because they need several calls in flight
 * at once. The last test covers how the cloud origin is chosen from environment variables.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "app/host_app.h"
#include "bridge/cloud_request_command.h"
#include "bridge/credential_commands.h"
#include "relay/cloud_address.h"
#include "test_http_server.h"

namespace tovani {
namespace {

namespace json = boost::json;
using namespace std::chrono_literals;
using testing::ReceivedRequest;
using testing::StalledService;
using testing::TestHttpServer;

// Keyring kept in a map. The mutex is there because commands may reach it from worker threads, and
// read(), store() and erase() call check() with the lock held.
class MemoryKeyring : public Keyring {
 public:
  std::optional<std::string> read(const std::string& key) override {
    std::lock_guard lock(mutex_);
    check();
    const auto found = values_.find(key);
    return found == values_.end() ? std::nullopt : std::optional(found->second);
  }
  void store(const std::string& key, const std::string& value) override {
    std::lock_guard lock(mutex_);
    check();
    values_[key] = value;
  }
  void erase(const std::string& key) override {
    std::lock_guard lock(mutex_);
    check();
    values_.erase(key);
  }
  // Takes no lock, so it cannot wait behind a running call; the flag is atomic for that reason.
  void cancelPending() override { cancelled = true; }
  // Not atomic: set it before sending the call that should see it.
  bool available = true;
  std::atomic<bool> cancelled = false;

 private:
  void check() const {
    if (!available) throw KeyringUnavailable("系统钥匙串不可用：no Secret Service");
  }
  std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

class Bridge : public ::testing::Test {
 protected:
  TestHttpServer service{[](const ReceivedRequest& request) {
    if (request.target == "/api/slow") std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (request.target == "/api/auth/me") return TestHttpServer::reply(401, R"({"error":{"message":"请先登录"}})");
    return TestHttpServer::reply(200, R"({"ok":true})");
  }};
  MemoryKeyring keyring;
  // Declared last so that it is destroyed first, while the keyring and the service it uses still
  // exist.
  HostApp app{{}, service.origin(), keyring};

  // Sends one bridge message as the page would and waits for the answer.
  CommandOutcome call(const std::string& message) {
    // The callback has to run exactly once: without it get() would block for ever, and a second
    // set_value() would throw.
    std::promise<CommandOutcome> answer;
    app.commands().invokeMessage(message, [&answer](CommandOutcome outcome) { answer.set_value(std::move(outcome)); });
    return answer.get_future().get();
  }
};

TEST_F(Bridge, CloudRequestAnswersStatusThenBody) {
  const CommandOutcome outcome =
      call(R"({"name":"cloud_request","args":{"request":{"method":"GET","path":"/auth/me","authorization":"","extra":1}}})");
  ASSERT_TRUE(outcome.ok) << outcome.payload;
  // The body is a JSON text carried as a string, hence the escaped quotes. A 401 is still an ok
  // outcome, and the unknown member "extra" is ignored.
  EXPECT_EQ(outcome.payload, R"({"status":401,"body":"{\"error\":{\"message\":\"请先登录\"}}"})");
  EXPECT_FALSE(service.received().back().headers.contains("authorization"));
}

TEST_F(Bridge, RefusesUnknownCommandsAndMalformedArguments) {
  // The refusal text names the command or the argument at fault. In the idempotency key, \r\n are
  // JSON escapes that become a real line break once parsed; sent as it is, it would end the header
  // and begin another.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"name":"open_file","args":{}})", "未知命令：open_file"},
      {R"({"name":"cloud_request","args":[]})", "命令参数必须是对象：cloud_request"},
      {R"({"name":"cloud_request","args":{}})", "参数 request 必须是对象"},
      {R"({"name":"cloud_request","args":{"request":"GET /health"}})", "参数 request 必须是对象"},
      {R"({"name":"cloud_request","args":{"request":{"path":"/health"}}})", "参数 method 必须是文本"},
      {R"({"name":"cloud_request","args":{"request":{"method":"GET","path":7}}})", "参数 path 必须是文本"},
      {R"({"name":"cloud_request","args":{"request":{"method":"POST","path":"/x","body":{"a":1}}}})",
       "参数 body 必须是文本或 null"},
      {R"({"name":"cloud_request","args":{"request":{"method":"GET","path":"/x","authorization":false}}})",
       "参数 authorization 必须是文本或 null"},
      {R"({"name":"cloud_request","args":{"request":{"method":"POST","path":"/x","idempotencyKey":7}}})",
       "参数 idempotencyKey 必须是文本或 null"},
      {R"({"name":"cloud_request","args":{"request":{"method":"POST","path":"/x","idempotencyKey":"k\r\nX-Evil: 1"}}})",
       "参数 idempotencyKey 只能由可见的 ASCII 字符组成"},
      {R"({"name":"credential_get","args":{"key":""}})", "参数 key 不能为空"},
      {R"({"name":"credential_set","args":{"key":"tovani-session"}})", "参数 value 必须是文本"},
      {R"({"args":{}})", "无效的命令消息"},
      {"not json", "无效的命令消息"},
  };
  for (const auto& [message, error] : cases) {
    const CommandOutcome outcome = call(message);
    EXPECT_FALSE(outcome.ok) << message;
    EXPECT_EQ(outcome.payload, error) << message;
  }
  EXPECT_TRUE(service.received().empty()) << "a refused call must not reach the service";
}

TEST_F(Bridge, RelayFailureTextReachesThePage) {
  // "GE T" is text and so passes the argument check; the relay is what refuses it, and its message
  // has to arrive with the prefix intact.
  const CommandOutcome outcome = call(R"({"name":"cloud_request","args":{"request":{"method":"GE T","path":"/x"}}})");
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.payload.starts_with("请求方法无效：")) << outcome.payload;
}

TEST_F(Bridge, RelayCallsOverlapOnTheWorkerPool) {
  constexpr int kCalls = 6;
  // Sized once and never grown, so the references held by the callbacks stay valid.
  std::vector<std::promise<CommandOutcome>> answers(kCalls);
  const auto start = std::chrono::steady_clock::now();
  for (auto& answer : answers) {
    app.commands().invokeMessage(R"({"name":"cloud_request","args":{"request":{"method":"GET","path":"/slow"}}})",
                                 [&answer](CommandOutcome outcome) { answer.set_value(std::move(outcome)); });
  }
  // Handing the calls over returned at once; the answers arrive later.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  // Waits for each answer in turn, so all six are in before the time is taken.
  for (auto& answer : answers) EXPECT_TRUE(answer.get_future().get().ok);
  // One after another the calls would need 6 x 300 = 1800 ms. The bound is 900 ms, which even two
  // at a time would miss, so at least three have to overlap.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300 * kCalls / 2));
}

TEST_F(Bridge, CredentialsRoundTripThroughTheKeyring) {
  const auto get = [this] { return call(R"({"name":"credential_get","args":{"key":"tovani-session"}})"); };
  // A key that is not stored answers null and is no error; storing and deleting answer null as
  // well.
  EXPECT_EQ(get().payload, "null");
  EXPECT_EQ(call(R"({"name":"credential_set","args":{"key":"tovani-session","value":"令牌"}})").payload, "null");
  // The value comes back as JSON, so the quotes are part of the payload.
  EXPECT_EQ(get().payload, R"("令牌")");
  EXPECT_EQ(call(R"({"name":"credential_delete","args":{"key":"tovani-session"}})").payload, "null");
  EXPECT_EQ(get().payload, "null");
}

TEST_F(Bridge, MissingKeyringIsAClearRejection) {
  // Set before the calls, so each of the three commands meets the exception, whose text must
  // become the payload unchanged.
  keyring.available = false;
  for (const char* message : {R"({"name":"credential_get","args":{"key":"tovani-session"}})",
                              R"({"name":"credential_set","args":{"key":"tovani-session","value":"x"}})",
                              R"({"name":"credential_delete","args":{"key":"tovani-session"}})"}) {
    const CommandOutcome outcome = call(message);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.payload, "系统钥匙串不可用：no Secret Service");
  }
}

TEST(StalledService, NeitherHoldsTheKeyringNorTheExit) {
  StalledService stalled;
  MemoryKeyring keyring;
  // Held by pointer so that the test can destroy the application at a chosen moment and time it.
  auto app = std::make_unique<HostApp>(std::span<const EmbeddedAsset>{}, stalled.origin(), keyring);
  constexpr int kStalledCalls = 12;  // more than the relay has threads
  std::atomic<int> relayAnswers = 0;
  for (int i = 0; i < kStalledCalls; ++i) {
    app->commands().invokeMessage(R"({"name":"cloud_request","args":{"request":{"method":"GET","path":"/projects"}}})",
                                  [&relayAnswers](CommandOutcome) { ++relayAnswers; });
  }
  std::promise<CommandOutcome> credential;
  app->commands().invokeMessage(R"({"name":"credential_get","args":{"key":"tovani-session"}})",
                                [&credential](CommandOutcome outcome) { credential.set_value(std::move(outcome)); });
  auto answer = credential.get_future();
  // The credential call is sent last, behind relay calls that occupy every relay thread, so it can
  // be answered in time only if it does not queue with them.
  ASSERT_EQ(answer.wait_for(2s), std::future_status::ready) << "the keyring waited behind stalled relay calls";
  EXPECT_EQ(answer.get().payload, "null");
  // Still zero, which shows that the credential call overtook the stalled ones and did not merely
  // follow their end.
  EXPECT_EQ(relayAnswers, 0);

  // Closing the application ends the stalled exchanges instead of waiting.
  const auto closing = std::chrono::steady_clock::now();
  // Has to deal with both kinds of call: exchanges already running and those still queued for a
  // thread.
  app.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - closing, 5s);
  // The keyring outlives the application, so the flag can still be read; it shows that closing
  // also cancels waiting keyring calls.
  EXPECT_TRUE(keyring.cancelled);
}

TEST(CloudOriginSetting, TestOverrideNeedsTheTestSwitch) {
  const auto lookup = [](std::map<std::string, std::string> values) {
    // The returned closure owns the map, so the pointers it hands out stay valid as long as the
    // closure does.
    return [values = std::move(values)](const char* name) -> const char* {
      const auto found = values.find(name);
      return found == values.end() ? nullptr : found->second.c_str();
    };
  };
  // Without the switch the override is ignored and the built-in origin is used.
  EXPECT_EQ(cloudOriginSetting(lookup({{"TOVANI_TEST_CLOUD_ORIGIN", "http://127.0.0.1:9"}})), TOVANI_REMOTE_BACKEND_ORIGIN);
  EXPECT_EQ(cloudOriginSetting(lookup({{"TOVANI_TEST_AUTOMATION", "1"}, {"TOVANI_TEST_CLOUD_ORIGIN", "http://127.0.0.1:9"}})),
            "http://127.0.0.1:9");
  // "1" turned the switch on above; "yes" does not.
  EXPECT_FALSE(testAutomationRequested(lookup({{"TOVANI_TEST_AUTOMATION", "yes"}})));
}

}  // namespace
}  // namespace tovani
