#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovani::outbound {

// Scheme, host and port of an http or https address: what decides where a
// request really goes, whatever the address looks like as text.
struct Origin {
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case; an IPv6 address keeps its brackets
  unsigned port = 0;   // the scheme's default when none is written

  bool operator==(const Origin&) const = default;
};

struct WebAddress {
  Origin origin;
  std::string path;  // as written, without query and fragment; "/" when empty
};

// Nothing for anything that is not a well-formed http or https address.
std::optional<WebAddress> parseWebAddress(std::string_view url);

// Whether both addresses point at the same scheme, host and port.
bool sameOrigin(std::string_view url, std::string_view other);

}  // namespace tovani::outbound
