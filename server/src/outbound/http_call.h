#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tovani::outbound {

// One outgoing HTTP request. Only ever run on worker threads: every call blocks.
struct HttpCall {
  std::string method = "GET";
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  long connectTimeoutSeconds = 10;
  long totalTimeoutSeconds = 180;  // 0: no total limit (streams), a stall limit still applies
  const std::atomic<bool>* abort = nullptr;  // when it turns true, the transfer stops with a TransferError
};

struct HttpAnswer {
  long status = 0;
  std::string contentType;
  std::string body;
};

// No HTTP answer at all: refused, reset, timed out, unresolvable.
class TransferError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Needs curl_global_init to have run (main does it before any thread starts).
HttpAnswer perform(const HttpCall& call);

// A transfer whose answer is read piece by piece as it arrives, so nothing waits
// for the whole body. Not thread-safe; one reader at a time.
class StreamingCall {
 public:
  explicit StreamingCall(const HttpCall& call);
  ~StreamingCall();
  StreamingCall(const StreamingCall&) = delete;
  StreamingCall& operator=(const StreamingCall&) = delete;

  // Waits for the answer's status line and headers.
  long status();
  // The next bytes of the body as soon as any are there; nullopt once it has ended.
  std::optional<std::string> next();
  // Reads whatever remains (for error bodies).
  std::string rest();

 private:
  struct State;
  std::unique_ptr<State> state_;
  void pump();
};

}  // namespace tovani::outbound
