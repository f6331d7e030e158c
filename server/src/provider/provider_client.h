#pragma once

#include <boost/json/value.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "outbound/http_call.h"
#include "provider/provider_failure.h"
#include "util/stop_signal.h"

namespace tovani {

// How long the provider may take, phase by phase (set by the service's options).
struct ProviderLimits {
  std::chrono::milliseconds connect{10'000};
  std::chrono::milliseconds firstByte{180'000};
  std::chrono::milliseconds idle{90'000};
  // One request with all of its backup models, up to the start of the answer.
  std::chrono::milliseconds deadline{300'000};

  // For work nobody sits and waits for (media generation): at least `wait` to answer.
  ProviderLimits patient(std::chrono::milliseconds wait) const;
};

// The user's view of the configured OpenAI-compatible provider: requests carry
// the user's key and go to paths under the configured base address only.
class ProviderClient {
 public:
  ProviderClient(std::string baseUrl, std::string apiKey, ProviderLimits limits = {});

  // Calls end at once when `signal` stops (the caller left, the service stops);
  // nullptr lets them run to their end.
  void stopWhen(const StopSignal* signal) { stop_ = signal; }
  const StopSignal* stopSignal() const { return stop_; }
  // Throws the failure of a stopped call when the signal has stopped meanwhile.
  void throwIfStopped() const;

  const ProviderLimits& limits() const { return limits_; }
  ProviderClient withLimits(ProviderLimits limits) const;
  // A client whose calls all end by one moment: one request with its backups.
  ProviderClient until(outbound::Clock::time_point deadline) const;
  bool outOfTime() const { return outbound::Clock::now() >= deadline_; }

  boost::json::value getJson(std::string_view path) const;
  boost::json::value postJson(std::string_view path, const boost::json::value& body) const;
  void remove(std::string_view path) const;
  // Raw bytes of a file the provider serves, by path under the base address or
  // by the absolute address it gave in an answer.
  outbound::HttpAnswer download(std::string_view pathOrUrl) const;
  // A streamed POST whose answer has already been checked to be a success.
  std::unique_ptr<outbound::Transfer> openStream(std::string_view path, const boost::json::value& body) const;

 private:
  outbound::HttpCall call(std::string method, std::string url) const;
  outbound::HttpAnswer send(const outbound::HttpCall& call) const;

  std::string baseUrl_;
  std::string apiKey_;
  ProviderLimits limits_;
  outbound::Clock::time_point deadline_ = outbound::Clock::time_point::max();
  const StopSignal* stop_ = nullptr;
};

}  // namespace tovani
