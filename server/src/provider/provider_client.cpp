#include "provider/provider_client.h"

#include <boost/json.hpp>

#include "util/text.h"

namespace tovani {

namespace json = boost::json;

namespace {

// The provider's own words, from the usual shapes of OpenAI-style error bodies.
std::string providerMessage(std::string_view body) {
  boost::system::error_code ec;
  const json::value parsed = json::parse(body, ec);
  if (!ec && parsed.is_object()) {
    const auto& object = parsed.get_object();
    if (const auto* error = object.if_contains("error")) {
      if (error->is_string()) return std::string(error->get_string());
      if (error->is_object()) {
        if (const auto* message = error->get_object().if_contains("message"); message && message->is_string()) {
          return std::string(message->get_string());
        }
      }
    }
    if (const auto* message = object.if_contains("message"); message && message->is_string()) {
      return std::string(message->get_string());
    }
  }
  return "";
}

bool mentionsMissingModel(std::string_view body) {
  const std::string lower = asciiLower(body);
  return lower.find("model_not_found") != std::string::npos ||
         (lower.find("model") != std::string::npos &&
          (lower.find("not found") != std::string::npos || lower.find("does not exist") != std::string::npos));
}

}  // namespace

ProviderError providerFailure(long status, std::string_view body) {
  const std::string message = providerMessage(body);
  const bool tryAnother = status >= 500 || status == 429 || status == 404 || mentionsMissingModel(body);
  if (status == 401 || status == 403) {
    return ProviderError("模型服务拒绝了 API Key，请检查模型设置" + (message.empty() ? "" : "：" + message), false);
  }
  return ProviderError("模型服务返回错误（" + std::to_string(status) + "）" + (message.empty() ? "" : "：" + message),
                       tryAnother);
}

ProviderError unreachable(const outbound::TransferError& error) {
  return ProviderError(std::string("无法连接模型服务：") + error.what(), true);
}

ProviderClient::ProviderClient(std::string baseUrl, std::string apiKey)
    : baseUrl_(std::move(baseUrl)), apiKey_(std::move(apiKey)) {}

outbound::HttpCall ProviderClient::call(std::string method, std::string_view path) const {
  outbound::HttpCall call;
  call.method = std::move(method);
  call.url = baseUrl_ + std::string(path);
  call.headers = {"Authorization: Bearer " + apiKey_, "Accept: application/json"};
  call.abort = abort_;
  return call;
}

outbound::HttpAnswer ProviderClient::send(const outbound::HttpCall& call) const {
  outbound::HttpAnswer answer;
  try {
    answer = outbound::perform(call);
  } catch (const outbound::TransferError& error) {
    throw unreachable(error);
  }
  if (answer.status < 200 || answer.status > 299) throw providerFailure(answer.status, answer.body);
  return answer;
}

static json::value parseAnswer(const outbound::HttpAnswer& answer) {
  boost::system::error_code ec;
  json::value parsed = json::parse(answer.body, ec);
  if (ec) throw ProviderError("模型服务返回了无法识别的内容", false);
  return parsed;
}

json::value ProviderClient::getJson(std::string_view path, long timeoutSeconds) const {
  auto request = call("GET", path);
  request.totalTimeoutSeconds = timeoutSeconds;
  return parseAnswer(send(request));
}

json::value ProviderClient::postJson(std::string_view path, const json::value& body, long timeoutSeconds) const {
  auto request = call("POST", path);
  request.headers.push_back("Content-Type: application/json");
  request.body = json::serialize(body);
  request.totalTimeoutSeconds = timeoutSeconds;
  return parseAnswer(send(request));
}

void ProviderClient::remove(std::string_view path) const { send(call("DELETE", path)); }

outbound::HttpAnswer ProviderClient::download(std::string_view pathOrUrl) const {
  const bool absolute = startsWith(pathOrUrl, "http://") || startsWith(pathOrUrl, "https://");
  auto request = call("GET", absolute ? "" : pathOrUrl);
  if (absolute) {
    // A file address from an answer may sit on another host (a CDN); the key
    // is only ever sent to the configured provider.
    request.url = std::string(pathOrUrl);
    if (!startsWith(pathOrUrl, baseUrl_)) request.headers.clear();
  }
  request.headers.push_back("Accept: */*");
  request.totalTimeoutSeconds = 600;
  return send(request);
}

std::unique_ptr<outbound::StreamingCall> ProviderClient::openStream(std::string_view path, const json::value& body) const {
  auto request = call("POST", path);
  request.headers = {"Authorization: Bearer " + apiKey_, "Accept: text/event-stream", "Content-Type: application/json"};
  request.body = json::serialize(body);
  request.totalTimeoutSeconds = 0;
  try {
    auto stream = std::make_unique<outbound::StreamingCall>(request);
    const long status = stream->status();
    if (status < 200 || status > 299) throw providerFailure(status, stream->rest());
    return stream;
  } catch (const outbound::TransferError& error) {
    throw unreachable(error);
  }
}

}  // namespace tovani
