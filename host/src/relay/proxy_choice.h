#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tovani {

struct ProxyChoice {
  std::string proxy;    // empty: connect directly
  std::string noProxy;  // hosts that bypass the proxy
};

using EnvironmentLookup = std::function<const char*(const char* name)>;

// The relay honours only HTTPS_PROXY (for https addresses), ALL_PROXY and
// NO_PROXY, upper or lower case; HTTP_PROXY and the desktop's proxy settings
// are deliberately not consulted.
ProxyChoice chooseProxy(std::string_view address, const EnvironmentLookup& environment);

}  // namespace tovani
