#pragma once

#include <boost/json/value.hpp>
#include <string>
#include <string_view>

#include "http/reply.h"
#include "outbound/http_call.h"
#include "util/api_error.h"

namespace tovani {

// A failure of the provider, told to the user in Chinese. `tryAnotherModel`
// says whether a backup model might succeed where this one failed.
class ProviderError : public ApiError {
 public:
  ProviderError(int status, std::string message, bool tryAnotherModel, std::string retryAfter = "")
      : ApiError(status, std::move(message)), tryAnotherModel_(tryAnotherModel), retryAfter_(std::move(retryAfter)) {}

  bool tryAnotherModel() const { return tryAnotherModel_; }
  // Seconds the provider asked us to wait, as it sent them; "" when it did not.
  const std::string& retryAfter() const { return retryAfter_; }
  // The same failure, noting that the backup models failed as well.
  ProviderError withBackupsFailed() const;
  // The answer to the client, with the provider's Retry-After passed on.
  Reply reply() const;

 private:
  bool tryAnotherModel_;
  std::string retryAfter_;
};

// The provider's own explanation in an error body, from the shapes relays and
// local servers use: `error.message`, `error` as text, `detail`, `message`.
// Empty when the body is not JSON or carries none.
std::string providerReason(std::string_view body);
std::string providerReason(const boost::json::value& answer);

// An HTTP answer of the provider that is not a success.
ProviderError answerFailure(long status, std::string_view body, std::string_view retryAfter = "");
// No complete answer at all: the HTTP library's own words stay in the log.
ProviderError transferFailure(const outbound::TransferError& error);
// A success whose body cannot be read as the answer it should be.
ProviderError unreadableAnswer();
// A success that carries no text.
ProviderError emptyAnswer();
// An error the provider reported in place of an answer (inside a stream, or
// in a success body).
ProviderError reportedFailure(std::string_view reason);

// What a streamed answer that broke off after some text ends with, so the
// client keeps the part it has and says why the rest is missing.
std::string streamCutMessage(outbound::Failure failure);
std::string streamErrorMessage(std::string_view providerReason);  // the provider's error event
extern const char* const kStreamEndedEarly;                        // ended without its end marker

}  // namespace tovani
