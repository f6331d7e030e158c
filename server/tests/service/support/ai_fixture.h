#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "support/fake_provider.h"
#include "support/service_fixture.h"

namespace tovani::testing {

// Polls until `done` holds or the time is up; returns whether it held.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

// Main models the fake provider knows, one per kind.
inline boost::json::object defaultModels() {
  return {{"chatModel", "gpt-4o-mini"},   {"chatModels", {"gpt-4o-mini"}}, {"imageModel", "gpt-image-1"},
          {"imageModels", {"gpt-image-1"}}, {"videoModel", "sora-2"},        {"videoModels", {"sora-2"}}};
}

// Chat models with one backup behind the main one. The fake provider knows
// "deepseek-chat" and "gpt-4o-mini"; any other model fails there as unknown.
inline boost::json::object chatModelsWithBackup(const std::string& main, const std::string& backup = "gpt-4o-mini") {
  auto models = defaultModels();
  models["chatModel"] = main;
  models["chatModels"] = {main, backup};
  return models;
}

// A service configured with the fake provider, and a user whose key and
// models are saved.
class AiServiceTest : public ServiceTest {
 protected:
  static constexpr const char* kApiKey = "sk-test-7Qz9-secret-key-4242";

  void SetUp() override { start(serviceArgs()); }
  void restartService() { restart(serviceArgs()); }

  // Options a group of tests starts the service with besides the provider's address.
  virtual std::vector<std::string> extraArgs() const { return {}; }

  FakeProvider& provider() { return provider_; }

  ApiClient userWithKey(const std::string& email, boost::json::object models = defaultModels()) {
    ApiClient client = signedIn(email);
    models["apiKey"] = kApiKey;
    const auto saved = client.put("/provider/models", models);
    EXPECT_EQ(saved.status, 200) << saved.body;
    return client;
  }

  // Models named in the provider requests to one path, in order.
  std::vector<std::string> modelsAsked(const std::string& path) {
    std::vector<std::string> models;
    for (const auto& request : provider_.requests()) {
      const auto& fields = request.as_object();
      if (fields.at("path").as_string() != path) continue;
      const auto& body = fields.at("body");
      if (body.is_object() && body.as_object().contains("model")) {
        models.emplace_back(body.as_object().at("model").as_string());
      }
    }
    return models;
  }

 private:
  std::vector<std::string> serviceArgs() const {
    // Video jobs are looked at often, so that tests do not wait a second per step.
    std::vector<std::string> args = {"--provider-url", provider_.baseUrl(), "--video-poll-interval", "0.05"};
    const auto extra = extraArgs();
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  FakeProvider provider_;
};

}  // namespace tovani::testing
