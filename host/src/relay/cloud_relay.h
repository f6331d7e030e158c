#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tovani {

struct CloudRequest {
  std::string method;
  std::string path;
  std::optional<std::string> body;           // nullopt: no body, no Content-Type
  std::optional<std::string> authorization;  // nullopt or empty: no header
};

struct CloudResponse {
  long status = 0;
  std::string body;  // valid UTF-8
};

// The text is what the page receives: one of the four Chinese prefixes
// followed by the HTTP layer's description.
class CloudRelayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kRelayUserAgent = "TovaniStudio/0.2.0";

// RFC 9110 token: one or more of ALPHA DIGIT and !#$%&'*+-.^_`|~
bool isHttpMethodToken(std::string_view method);

// One blocking HTTP exchange with a fresh client; call it off the UI thread.
// Error statuses are results, not failures.
CloudResponse performCloudRequest(std::string_view apiRoot, const CloudRequest& request);

}  // namespace tovani
