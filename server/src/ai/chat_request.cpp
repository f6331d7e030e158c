/*
 * Translates between the client's chat request and the provider's JSON, in both directions. One
 * function checks the client's fields and builds the body to send; the other two read a whole
 * answer or a single streamed payload. Both readers go through the same null-tolerant lookups, so
 * an answer of unexpected shape yields no text instead of an exception. Nothing here keeps state
 * between calls.
 */
#include "ai/chat_request.h"

#include "provider/provider_failure.h"
#include "util/api_error.h"
#include "util/text.h"
#include "util/text_limits.h"

namespace tovani {

namespace json = boost::json;

namespace {

bool knownRole(std::string_view role) { return role == "user" || role == "assistant" || role == "system"; }

// Null for a missing key and also for a value that is no object, so lookups can be chained without
// type checks.
const json::value* member(const json::value& value, std::string_view key) {
  return value.is_object() ? value.get_object().if_contains(key) : nullptr;
}

const json::value* firstChoice(const json::value& answer) {
  const auto* choices = member(answer, "choices");
  if (!choices || !choices->is_array() || choices->get_array().empty()) return nullptr;
  return &choices->get_array().front();
}

}  // namespace

json::object chatCompletionBody(const json::object& request, std::string_view model, bool stream) {
  json::array messages;
  const auto* system = request.if_contains("system");
  // The limit is checked even for a blank system text, which is then left out of the messages.
  if (system && system->is_string()) checkText(system->get_string(), limits::kChatText);
  if (system && system->is_string() && !trim(system->get_string()).empty()) {
    messages.push_back(json::object{{"role", "system"}, {"content", system->get_string()}});
  }
  bool hasQuestion = false;
  // An array in `messages` wins over `prompt`: with an empty array the prompt is ignored and the
  // request ends in the 400 below.
  if (const auto* conversation = request.if_contains("messages"); conversation && conversation->is_array()) {
    for (const auto& item : conversation->get_array()) {
      const auto* role = member(item, "role");
      const auto* content = member(item, "content");
      if (!role || !role->is_string() || !knownRole(role->get_string()) || !content || !content->is_string()) {
        // One malformed item refuses the whole conversation; none is skipped silently.
        throw badRequest("消息格式不正确");
      }
      checkText(content->get_string(), limits::kChatText);
      messages.push_back(json::object{{"role", role->get_string()}, {"content", content->get_string()}});
      // System messages alone are no question, so a conversation holding nothing else is refused.
      hasQuestion = hasQuestion || role->get_string() != "system";
    }
  } else if (const auto* prompt = request.if_contains("prompt"); prompt && prompt->is_string()) {
    checkText(prompt->get_string(), limits::kChatText);
    if (!trim(prompt->get_string()).empty()) {
      messages.push_back(json::object{{"role", "user"}, {"content", prompt->get_string()}});
      hasQuestion = true;
    }
  }
  if (!hasQuestion) throw badRequest("请输入要发送给模型的内容");

  json::object body{{"model", model}, {"messages", std::move(messages)}};
  if (const auto* temperature = request.if_contains("temperature"); temperature && temperature->is_number()) {
    body["temperature"] = temperature->to_number<double>();
  }
  if (const auto* maxTokens = request.if_contains("maxTokens"); maxTokens && maxTokens->is_number()) {
    const auto tokens = maxTokens->to_number<double>();
    // Zero and negative values are left out, and fractions are cut: 99.9 is sent as 99.
    if (tokens > 0) body["max_tokens"] = static_cast<std::int64_t>(tokens);
  }
  if (stream) body["stream"] = true;
  return body;
}

// A string that is present but empty comes back as an empty string, not nullopt; callers have to
// test for both.
std::optional<std::string> completionText(const json::value& answer) {
  const auto* choice = firstChoice(answer);
  if (!choice) return std::nullopt;
  const auto* message = member(*choice, "message");
  const auto* content = message ? member(*message, "content") : nullptr;
  if (!content || !content->is_string()) return std::nullopt;
  return std::string(content->get_string());
}

StreamEvent readStreamPayload(std::string_view payload) {
  payload = trim(payload);
  if (payload.empty()) return {};
  // The end marker is not JSON, so it has to be recognised before parsing or it would count as
  // Unreadable.
  if (payload == "[DONE]") return {StreamEvent::Kind::Done, ""};
  boost::system::error_code ec;
  const json::value chunk = json::parse(payload, ec);
  if (ec) return {StreamEvent::Kind::Unreadable, ""};
  // An error outranks any choices in the same chunk, while "error": null counts as no error.
  if (const auto* error = member(chunk, "error"); error && !error->is_null()) {
    return {StreamEvent::Kind::Error, providerReason(chunk)};
  }
  const auto* choice = firstChoice(chunk);
  const auto* delta = choice ? member(*choice, "delta") : nullptr;
  const auto* content = delta ? member(*delta, "content") : nullptr;
  // Role announcements and empty pieces end here as Nothing, the default kind.
  if (!content || !content->is_string() || content->get_string().empty()) return {};
  return {StreamEvent::Kind::Text, std::string(content->get_string())};
}

}  // namespace tovani
