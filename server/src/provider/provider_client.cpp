/*
 * Sends requests to one provider, given by a base URL and a key. Each request starts from call(),
 * which sets the headers, time limits and stop signal. JSON calls, deletions and downloads then go
 * through send(), which turns transfer errors and statuses outside 200 to 299 into the provider
 * failures callers handle. openStream does that conversion itself, because it returns a transfer
 * whose body is still to be read. withLimits and until change a copy, so the client they are
 * called on stays as it was.
 */
#include "provider/provider_client.h"

#include <algorithm>
#include <boost/json.hpp>

#include "outbound/origin.h"
#include "util/text.h"

namespace tovani {

namespace json = boost::json;

// Raises the two limits and never lowers them: with a deadline of 30 s, a wait of 10 s leaves 30
// and a wait of 60 s gives 60.
ProviderLimits ProviderLimits::patient(std::chrono::milliseconds wait) const {
  ProviderLimits longer = *this;
  longer.firstByte = std::max(firstByte, wait);
  longer.deadline = std::max(deadline, wait);
  return longer;
}

ProviderClient::ProviderClient(std::string baseUrl, std::string apiKey, ProviderLimits limits)
    : baseUrl_(std::move(baseUrl)), apiKey_(std::move(apiKey)), limits_(limits) {}

ProviderClient ProviderClient::withLimits(ProviderLimits limits) const {
  ProviderClient client = *this;
  client.limits_ = limits;
  return client;
}

// Sets a fixed point in time that all calls of the copy share. While none is set, `deadline_` is
// max() and call() counts the deadline in `limits_` from the start of each request.
ProviderClient ProviderClient::until(outbound::Clock::time_point deadline) const {
  ProviderClient client = *this;
  client.deadline_ = deadline;
  return client;
}

void ProviderClient::throwIfStopped() const {
  // Goes through transferFailure like an interrupted transfer, so callers meet one kind of failure
  // for both.
  if (stop_ && stop_->stopped()) throw transferFailure(outbound::TransferError(outbound::Failure::Stopped, "stopped"));
}

outbound::HttpCall ProviderClient::call(std::string method, std::string url) const {
  outbound::HttpCall call;
  call.method = std::move(method);
  call.url = std::move(url);
  call.headers = {"Authorization: Bearer " + apiKey_, "Accept: application/json"};
  call.limits.connect = limits_.connect;
  call.limits.firstByte = limits_.firstByte;
  call.limits.idle = limits_.idle;
  // A single call outside a request with backups still has its own end.
  call.limits.deadline = deadline_ != outbound::Clock::time_point::max()
                             ? deadline_
                             : outbound::Clock::now() + limits_.deadline;
  call.stop = stop_;
  return call;
}

outbound::HttpAnswer ProviderClient::send(const outbound::HttpCall& call) const {
  outbound::HttpAnswer answer;
  try {
    answer = outbound::perform(call);
  } catch (const outbound::TransferError& error) {
    throw transferFailure(error);
  }
  if (answer.status < 200 || answer.status > 299) throw answerFailure(answer.status, answer.body, answer.retryAfter);
  return answer;
}

// Parses with an error code, so an empty or malformed body becomes a provider failure and not a
// Boost exception.
static json::value parseAnswer(const outbound::HttpAnswer& answer) {
  boost::system::error_code ec;
  json::value parsed = json::parse(answer.body, ec);
  if (ec) throw unreadableAnswer();
  return parsed;
}

json::value ProviderClient::getJson(std::string_view path) const {
  return parseAnswer(send(call("GET", baseUrl_ + std::string(path))));
}

json::value ProviderClient::postJson(std::string_view path, const json::value& body) const {
  auto request = call("POST", baseUrl_ + std::string(path));
  request.headers.push_back("Content-Type: application/json");
  request.body = json::serialize(body);
  return parseAnswer(send(request));
}

// The answer's body is ignored, so a provider may reply to a deletion with nothing at all.
void ProviderClient::remove(std::string_view path) const { send(call("DELETE", baseUrl_ + std::string(path))); }

outbound::HttpAnswer ProviderClient::download(std::string_view pathOrUrl) const {
  const bool absolute = startsWith(pathOrUrl, "http://") || startsWith(pathOrUrl, "https://");
  auto request = call("GET", absolute ? std::string(pathOrUrl) : baseUrl_ + std::string(pathOrUrl));
  // A file address from an answer may sit on another host (a CDN); the key
  // only ever goes where the provider itself is.
  if (absolute && !outbound::sameOrigin(pathOrUrl, baseUrl_)) request.headers.clear();
  // Has to follow the clear above, which would drop it.
  request.headers.push_back("Accept: */*");
  return send(request);
}

std::unique_ptr<outbound::Transfer> ProviderClient::openStream(std::string_view path, const json::value& body) const {
  auto request = call("POST", baseUrl_ + std::string(path));
  // Replaces the headers from call(), since this request asks for an event stream and not for
  // JSON.
  request.headers = {"Authorization: Bearer " + apiKey_, "Accept: text/event-stream", "Content-Type: application/json"};
  request.body = json::serialize(body);
  try {
    auto stream = std::make_unique<outbound::Transfer>(request);
    const long status = stream->status();
    if (status < 200 || status > 299) {
      const std::string retryAfter = stream->header("Retry-After");
      // On an error status the rest of the body is read here, as the failure is built from it.
      throw answerFailure(status, stream->rest(), retryAfter);
    }
    // The body is still unread. Transfer errors met while reading it later are outside this try
    // block, so the caller gets them unconverted.
    return stream;
  } catch (const outbound::TransferError& error) {
    throw transferFailure(error);
  }
}

}  // namespace tovani
