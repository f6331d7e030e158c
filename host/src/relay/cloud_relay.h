#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tovani {

struct CloudRequest {
  std::string method;
  std::string path;
  std::optional<std::string> body;           // nullopt: no body, no Content-Type
  std::optional<std::string> authorization;  // nullopt or empty: no header
  // Sent as "Idempotency-Key": the service answers a repeat of the request
  // with the stored result instead of carrying it out again.
  std::optional<std::string> idempotencyKey;  // nullopt or empty: no header
};

struct CloudResponse {
  long status = 0;
  std::string body;  // valid UTF-8
};

// The text is what the page receives: one of the four Chinese prefixes
// followed by the HTTP layer's description. "读取云端响应失败：" means the
// request went out and may have been carried out; the other three mean
// nothing reached the service.
class CloudRelayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kRelayUserAgent = "TovaniStudio/" TOVANI_VERSION;

struct RelayLimits {
  std::chrono::milliseconds connect{std::chrono::seconds(15)};
  // The service may take minutes for one answer (a writer batch makes up to
  // five model calls; an upload of a video travels as one JSON body), so the
  // bound is generous: it only keeps a stalled service from holding a call
  // for ever.
  std::chrono::milliseconds total{std::chrono::minutes(20)};
};

// RFC 9110 token: one or more of ALPHA DIGIT and !#$%&'*+-.^_`|~
bool isHttpMethodToken(std::string_view method);

// Performs relay exchanges with the cloud API root (e.g. "http://host/api/").
// Shared by every worker thread; each exchange uses its own fresh client.
class CloudRelay {
 public:
  explicit CloudRelay(std::string apiRoot, RelayLimits limits = {});

  // One blocking HTTP exchange; call it off the UI thread. Error statuses
  // are results, not failures.
  CloudResponse perform(const CloudRequest& request) const;

  // Aborts the exchanges that are running (within about a second) and fails
  // every later one, so that the application can end without waiting for a
  // slow service.
  void stop() { stopping_ = true; }

 private:
  std::string apiRoot_;
  RelayLimits limits_;
  std::atomic<bool> stopping_{false};
};

}  // namespace tovani
