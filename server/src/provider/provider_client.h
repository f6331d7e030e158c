#pragma once

#include <boost/json/value.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "outbound/http_call.h"
#include "util/api_error.h"

namespace tovani {

// A failure of the provider, told to the user in Chinese. `tryAnotherModel`
// says whether a backup model might succeed where this one failed.
class ProviderError : public ApiError {
 public:
  ProviderError(std::string message, bool tryAnotherModel)
      : ApiError(502, std::move(message)), tryAnotherModel_(tryAnotherModel) {}
  bool tryAnotherModel() const { return tryAnotherModel_; }

 private:
  bool tryAnotherModel_;
};

// The user's view of the configured OpenAI-compatible provider: requests carry
// the user's key and go to paths under the configured base address only.
class ProviderClient {
 public:
  ProviderClient(std::string baseUrl, std::string apiKey);

  // Background work hands in its stop flag so a shutdown never waits on the
  // provider; nullptr lets requests run to their end.
  void abortWhen(const std::atomic<bool>* flag) { abort_ = flag; }

  boost::json::value getJson(std::string_view path, long timeoutSeconds = 60) const;
  boost::json::value postJson(std::string_view path, const boost::json::value& body, long timeoutSeconds = 180) const;
  void remove(std::string_view path) const;
  // Raw bytes of a file the provider serves, by path under the base address or
  // by the absolute address it gave in an answer.
  outbound::HttpAnswer download(std::string_view pathOrUrl) const;
  // A streamed POST whose answer has already been checked to be a success.
  std::unique_ptr<outbound::StreamingCall> openStream(std::string_view path, const boost::json::value& body) const;

 private:
  outbound::HttpCall call(std::string method, std::string_view path) const;
  outbound::HttpAnswer send(const outbound::HttpCall& call) const;

  std::string baseUrl_;
  std::string apiKey_;
  const std::atomic<bool>* abort_ = nullptr;
};

// The message and fallback judgement for an HTTP failure answer of the provider.
ProviderError providerFailure(long status, std::string_view body);
ProviderError unreachable(const outbound::TransferError& error);

}  // namespace tovani
