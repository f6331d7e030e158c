/*
 * Turns failed provider calls into ProviderError values and Chinese texts for the user. HTTP error
 * answers go through answerFailure, which takes the provider's own explanation out of the body and
 * appends it, shortened; transfers without a complete answer go through transferFailure, which
 * maps outbound::Failure to a fixed text. Both choose the status our client sees and whether a
 * backup model is worth trying. The stream functions return plain text instead of an error,
 * because part of the answer has already arrived by then.
 */
#include "provider/provider_failure.h"

#include <boost/json.hpp>
#include <iostream>

#include "util/text.h"

namespace tovani {

namespace json = boost::json;

namespace {

constexpr std::size_t kLongestReason = 200;  // characters; relays sometimes put whole pages here
constexpr const char* kBackupsFailed = "。备用模型也未能完成";

std::string textMember(const json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value && value->is_string() ? std::string(trim(value->get_string())) : std::string();
}

// At most `limit` characters, never splitting one.
std::string shortened(std::string text, std::size_t limit) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only first bytes are counted. With
    // limit 2, "模型服" is cut at byte 6, where 服 starts; a text of exactly `limit` characters comes
    // back whole.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (characters++ == limit) {
      text.resize(at);
      return text + "…";
    }
  }
  return text;
}

std::string withReason(std::string message, std::string_view reason) {
  if (reason.empty()) return message;
  return message + "。模型服务说明：" + shortened(std::string(reason), kLongestReason);
}

bool mentionsMissingModel(std::string_view body) {
  const std::string lower = asciiLower(body);
  // The words may stand anywhere in the body and in any case, so "The Model x does not exist"
  // counts as a missing model.
  return lower.find("model_not_found") != std::string::npos ||
         (lower.find("model") != std::string::npos &&
          (lower.find("not found") != std::string::npos || lower.find("does not exist") != std::string::npos));
}

// Only a plain number of seconds is passed on; anything else is not ours to repeat.
std::string retrySeconds(std::string_view value) {
  value = trim(value);
  // "120" passes; "1.5", "-1" or an HTTP date gives "", which callers treat as no wait given.
  if (value.empty() || value.size() > 6) return "";
  for (char c : value) {
    if (c < '0' || c > '9') return "";
  }
  return std::string(value);
}

}  // namespace

ProviderError ProviderError::withBackupsFailed() const {
  // The flag becomes false because the backups are used up; status and wait stay those of the
  // original failure.
  return ProviderError(status(), std::string(what()) + kBackupsFailed, false, retryAfter_);
}

Reply ProviderError::reply() const {
  Reply reply = Reply::error(status(), what());
  if (!retryAfter_.empty()) reply.header("Retry-After", retryAfter_);
  return reply;
}

std::string providerReason(std::string_view body) {
  boost::system::error_code ec;
  // Parsing with an error code keeps a body that is not JSON, such as an HTML page, from throwing
  // while a failure is being reported.
  const json::value parsed = json::parse(body, ec);
  return ec ? "" : providerReason(parsed);
}

std::string providerReason(const json::value& answer) {
  if (!answer.is_object()) return "";
  const auto& object = answer.get_object();
  if (const auto* error = object.if_contains("error")) {
    if (error->is_string()) return std::string(trim(error->get_string()));
    if (error->is_object()) {
      // An error object without a usable message falls through:
      // {"error":{"code":5},"detail":"quota"} gives "quota".
      if (auto message = textMember(error->get_object(), "message"); !message.empty()) return message;
    }
  }
  if (auto detail = textMember(object, "detail"); !detail.empty()) return detail;
  return textMember(object, "message");
}

ProviderError answerFailure(long status, std::string_view body, std::string_view retryAfter) {
  const std::string reason = providerReason(body);
  if (status == 401 || status == 403) {
    // The client gets 502, since a 401 or 403 would read as a refusal by this service itself. No
    // other model is tried, as the same key would be refused again.
    return ProviderError(502, withReason("模型服务拒绝了 API Key，请检查模型设置", reason), false);
  }
  if (status == 429) {
    const std::string seconds = retrySeconds(retryAfter);
    const std::string message =
        seconds.empty() ? "模型服务请求过于频繁，请稍后重试" : "模型服务请求过于频繁，请 " + seconds + " 秒后重试";
    return ProviderError(429, withReason(message, reason), true, seconds);
  }
  const std::string code = std::to_string(status);
  if (status >= 500) {
    // A provider that says it is unavailable is passed on as such, so the client may wait and retry.
    const int ours = status == 503 ? 503 : 502;
    return ProviderError(ours, withReason("模型服务暂时不可用（" + code + "）", reason), true,
                         status == 503 ? retrySeconds(retryAfter) : "");
  }
  // A 400 whose body says "model_not_found" is worth a backup model; a 400 about the request
  // itself is not, since another model would get the same request.
  const bool missingModel = status == 404 || mentionsMissingModel(body);
  return ProviderError(502, withReason("模型服务返回错误（" + code + "）", reason), missingModel);
}

ProviderError transferFailure(const outbound::TransferError& error) {
  using outbound::Failure;
  // A stopped call is an ordinary event and stays out of the log.
  if (error.failure() != Failure::Stopped) {
    std::cerr << "tovani-server: provider transfer failed: " << error.what() << std::endl;
  }
  switch (error.failure()) {
    case Failure::CannotConnect:
      return ProviderError(502, "无法连接模型服务，请检查中转接口地址或稍后重试", true);
    case Failure::ConnectTimeout:
      return ProviderError(504, "连接模型服务超时，请稍后重试", true);
    case Failure::NoAnswer:
    case Failure::DeadlineReached:
      return ProviderError(504, "模型服务响应超时，请稍后重试", true);
    case Failure::Stalled:
      return ProviderError(504, "模型服务长时间没有继续回答，请稍后重试", true);
    case Failure::Broken:
      return ProviderError(502, "模型服务断开了连接，回答不完整，请稍后重试", true);
    case Failure::Stopped:
      break;
  }
  // Nobody reads this one: the caller has gone or the service is stopping.
  return ProviderError(503, "请求已取消", false);
}

ProviderError unreadableAnswer() { return ProviderError(502, "模型服务返回了无法识别的内容", true); }

ProviderError emptyAnswer() { return ProviderError(502, "模型没有返回有效内容", true); }

ProviderError reportedFailure(std::string_view reason) {
  return ProviderError(502, withReason("模型服务报告了错误", reason), true);
}

const char* const kStreamEndedEarly = "回答中断：模型服务提前结束了回答，已保留收到的部分";

std::string streamCutMessage(outbound::Failure failure) {
  using outbound::Failure;
  switch (failure) {
    case Failure::Stalled:
    case Failure::DeadlineReached:
    case Failure::NoAnswer:
      return "回答中断：模型服务长时间没有继续回答，已保留收到的部分";
    // Includes Broken and CannotConnect; timeouts of whatever phase share the text above, since
    // the user saw the answer stop in the same way.
    default:
      return "回答中断：模型服务断开了连接，已保留收到的部分";
  }
}

std::string streamErrorMessage(std::string_view providerReason) {
  return withReason("回答中断：模型服务报告了错误，已保留收到的部分", providerReason);
}

}  // namespace tovani
