#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/stop_signal.h"

namespace tovani::outbound {

using Clock = std::chrono::steady_clock;

// How long each phase of a transfer may take, so that a provider slow to
// start answering is told apart from one that stops in the middle.
struct TransferLimits {
  std::chrono::milliseconds connect{10'000};     // name lookup, TCP and TLS
  std::chrono::milliseconds firstByte{180'000};  // from the start until the answer's head
  std::chrono::milliseconds idle{90'000};        // silence between two pieces of the body
  Clock::time_point deadline = Clock::time_point::max();
};

// One outgoing HTTP request.
struct HttpCall {
  std::string method = "GET";
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  TransferLimits limits;
  const StopSignal* stop = nullptr;  // when it stops, the transfer ends at once with Failure::Stopped
};

struct HttpAnswer {
  long status = 0;
  std::string contentType;
  std::string retryAfter;  // the Retry-After header, "" when absent
  std::string body;
};

// Why a transfer brought no complete answer.
enum class Failure {
  CannotConnect,    // refused, unresolvable, TLS handshake failed
  ConnectTimeout,
  NoAnswer,         // the answer's head did not come within its limit
  Stalled,          // the body stopped coming for longer than the idle limit
  DeadlineReached,
  Broken,           // reset or closed before the answer was complete
  Stopped,          // nobody waits for the answer any more
};

class TransferError : public std::runtime_error {
 public:
  // `detail` is the HTTP library's own text, for the log only.
  TransferError(Failure failure, const std::string& detail) : std::runtime_error(detail), failure_(failure) {}
  Failure failure() const { return failure_; }

 private:
  Failure failure_;
};

// A transfer whose answer is read piece by piece as it arrives. Every call
// blocks, so it only ever runs on worker threads; one reader at a time.
// Needs curl_global_init to have run (main does it before any thread starts).
class Transfer {
 public:
  explicit Transfer(const HttpCall& call);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Waits for the answer's status line and headers.
  long status();
  std::string contentType() const;
  // One header of the answer, "" when absent.
  std::string header(const char* name) const;
  // The next bytes of the body as soon as any are there; nullopt once it has ended.
  std::optional<std::string> next();
  // Whatever remains, as far as it comes (error bodies).
  std::string rest();
  // An answer that has begun may take as long as it keeps coming.
  void liftDeadline();

 private:
  struct State;
  std::unique_ptr<State> state_;
  void pump();
};

// The whole answer. A success body that is cut short is a failure; an error
// body is kept as far as it came.
HttpAnswer perform(const HttpCall& call);

}  // namespace tovani::outbound
