#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/stop_signal.h"

namespace tovani {

// One HTTP request as handlers see it, independent of the HTTP library.
struct Request {
  std::string method;  // upper case as sent
  std::string path;    // percent-encoded path without the query
  std::map<std::string, std::string> query;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  std::map<std::string, std::string> params;  // filled by the router from "{name}" segments
  std::string clientAddress;  // where the request comes from (see clientAddress())
  const StopSignal* clientGone = nullptr;     // set while long work runs for this request

  std::optional<std::string_view> header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers) {
      if (name == lowerName) return value;
    }
    return std::nullopt;
  }

  const std::string& param(const std::string& name) const { return params.at(name); }
};

}  // namespace tovani
