#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http/reply.h"

namespace tovani {

// Browser pages on other origins (the desktop host's own scheme, a dev
// server) may call the API when their origin is on the list.
class CorsPolicy {
 public:
  explicit CorsPolicy(std::vector<std::string> allowedOrigins);

  bool allows(std::string_view origin) const;
  // Adds the answer headers for an allowed origin; does nothing otherwise.
  void decorate(Reply& reply, std::string_view origin) const;
  // The answer to an OPTIONS preflight.
  Reply preflight(std::string_view origin) const;

 private:
  std::vector<std::string> allowed_;
};

}  // namespace tovani
