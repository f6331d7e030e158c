#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovani {

// The address a request comes from: the connecting peer, unless the peer is
// one of the trusted proxies; then the nearest address in X-Forwarded-For
// that is not a trusted proxy, since only the proxies' own entries can be
// believed. IPv4 addresses written as IPv6 come out in their IPv4 form.
std::string clientAddress(std::string_view peer, std::optional<std::string_view> forwardedFor,
                          const std::vector<std::string>& trustedProxies);

}  // namespace tovani
