/*
 * Breaks an http or https URL into scheme, host, port and path, so that two URLs can be compared
 * by where they lead. Parsing works from the left: scheme, then authority, then path, with the
 * user name and port split off the authority.
 */
#include "outbound/origin.h"

#include <charconv>

#include "util/text.h"

namespace tovani::outbound {
namespace {

// from_chars accepts neither a sign nor leading spaces here, and it must use up the whole text, so
// "+80" and "80x" both fail.
std::optional<unsigned> portNumber(std::string_view text) {
  unsigned port = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || port == 0 || port > 65535) {
    return std::nullopt;
  }
  return port;
}

}  // namespace

std::optional<WebAddress> parseWebAddress(std::string_view url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  WebAddress address;
  address.origin.scheme = asciiLower(url.substr(0, schemeEnd));
  const bool secure = address.origin.scheme == "https";
  if (!secure && address.origin.scheme != "http") return std::nullopt;

  std::string_view rest = url.substr(schemeEnd + 3);
  const auto authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
  // Whatever precedes the last "@" is a user name, never a part of the host.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);

  std::string_view host = authority;
  std::string_view port;
  // Colons inside the brackets belong to the address: "[::1]:8080" gives the host "[::1]" and the
  // port "8080".
  if (startsWith(authority, "[")) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    const auto after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
    }
  } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return std::nullopt;
  address.origin.host = asciiLower(host);
  if (port.empty()) {
    address.origin.port = secure ? 443 : 80;
  } else if (const auto number = portNumber(port)) {
    address.origin.port = *number;
  } else {
    return std::nullopt;
  }

  address.path = std::string(rest.substr(0, rest.find_first_of("?#")));
  if (address.path.empty()) address.path = "/";
  return address;
}

bool sameOrigin(std::string_view url, std::string_view other) {
  const auto first = parseWebAddress(url);
  const auto second = parseWebAddress(other);
  return first && second && first->origin == second->origin;
}

}  // namespace tovani::outbound
