#include "bridge/cloud_request_command.h"

namespace tovani {

namespace json = boost::json;

CloudRequest parseCloudRequest(const json::object& args) {
  const json::object& request = requireObject(args, "request");
  return CloudRequest{
      .method = std::string(requireString(request, "method")),
      .path = std::string(requireString(request, "path")),
      .body = optionalString(request, "body"),
      .authorization = optionalString(request, "authorization"),
  };
}

json::value cloudResponseJson(const CloudResponse& response) {
  json::object result;
  result["status"] = response.status;
  result["body"] = response.body;
  return result;
}

CommandHandler cloudRequestCommand(std::string apiRoot) {
  return [apiRoot = std::move(apiRoot)](const json::object& args) {
    return cloudResponseJson(performCloudRequest(apiRoot, parseCloudRequest(args)));
  };
}

}  // namespace tovani
