#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/http_client.h"
#include "support/server_process.h"

namespace tovani::testing {

// One fresh service per test, with its own data directory.
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }

  void start(std::vector<std::string> extraArgs = {}) {
    server_ = std::make_unique<ServerProcess>(dataDir_.path() / "data", std::move(extraArgs));
  }
  // Stops the service and starts it again on the same data directory.
  void restart(std::vector<std::string> extraArgs = {}) {
    server_->stop();
    EXPECT_EQ(server_->exitStatus(), 0) << "the service did not stop cleanly:\n" << server_->log();
    server_.reset();
    start(std::move(extraArgs));
  }

  ServerProcess& server() { return *server_; }
  std::filesystem::path dataDir() const { return dataDir_.path() / "data"; }
  ApiClient anonymous() const { return ApiClient(server_->origin()); }
  ApiClient signedIn(const std::string& email) const {
    ApiClient client(server_->origin());
    client.registerUser(email);
    return client;
  }

 private:
  TempDir dataDir_;
  std::unique_ptr<ServerProcess> server_;
};

}  // namespace tovani::testing
