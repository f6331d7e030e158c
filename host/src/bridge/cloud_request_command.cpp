/*
 * Connects the page's cloud_request command to the relay: JSON arguments become a CloudRequest,
 * the relay performs it, and its answer goes back as JSON. Arguments of the wrong shape throw
 * before the relay is called.
 */
#include "bridge/cloud_request_command.h"

namespace tovani {

namespace json = boost::json;

namespace {

// The key becomes a header line, so it must not be able to start another.
bool isHeaderToken(std::string_view text) {
  if (text.size() > 255) return false;
  for (unsigned char c : text) {
    // Leaves 0x21 to 0x7e, which shuts out spaces, line breaks and non-ASCII bytes.
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  return true;
}

}  // namespace

CloudRequest parseCloudRequest(const json::object& args) {
  const json::object& request = requireObject(args, "request");
  CloudRequest parsed{
      .method = std::string(requireString(request, "method")),
      .path = std::string(requireString(request, "path")),
      .body = optionalString(request, "body"),
      .authorization = optionalString(request, "authorization"),
      .idempotencyKey = optionalString(request, "idempotencyKey"),
  };
  // An absent or null key is nullopt here and skips the check.
  if (parsed.idempotencyKey && !isHeaderToken(*parsed.idempotencyKey)) {
    throw InvalidArguments("参数 idempotencyKey 只能由可见的 ASCII 字符组成");
  }
  return parsed;
}

json::value cloudResponseJson(const CloudResponse& response) {
  json::object result;
  result["status"] = response.status;
  result["body"] = response.body;
  return result;
}

CommandHandler cloudRequestCommand(const CloudRelay& relay) {
  return [&relay](const json::object& args) { return cloudResponseJson(relay.perform(parseCloudRequest(args))); };
}

}  // namespace tovani
