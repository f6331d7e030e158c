#pragma once

#include <sys/types.h>

#include <boost/json.hpp>
#include <string>

#include "support/http_client.h"

namespace tovani::testing {

// The fake OpenAI-compatible provider (tools/fake-provider) on a free loopback
// port, scripted through its control endpoints.
class FakeProvider {
 public:
  FakeProvider();
  ~FakeProvider();
  FakeProvider(const FakeProvider&) = delete;
  FakeProvider& operator=(const FakeProvider&) = delete;

  const std::string& origin() const { return origin_; }
  std::string baseUrl() const { return origin_ + "/v1"; }

  // POST /__control/{action} with the given settings.
  void control(const std::string& action, const boost::json::value& body = boost::json::object{}) const;
  // Every request it received under /v1, oldest first.
  boost::json::array requests() const;

 private:
  pid_t pid_ = -1;
  std::string origin_;
};

}  // namespace tovani::testing
