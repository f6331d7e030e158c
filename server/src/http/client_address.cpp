/*
 * Works out the client's address by walking X-Forwarded-For from its right end, where the nearest
 * proxy adds its entry, for as long as the address in hand is a trusted proxy. Both sides of that
 * comparison are normalized, so two spellings of one address match.
 */
#include "http/client_address.h"

#include <boost/asio/ip/address.hpp>
#include <algorithm>

#include "util/text.h"

namespace tovani {
namespace {

std::optional<std::string> normalized(std::string_view text) {
  boost::system::error_code ec;
  auto address = boost::asio::ip::make_address(std::string(trim(text)), ec);
  if (ec) return std::nullopt;
  // A socket open to both families reports IPv4 peers in IPv6 form; unwrapped, they match proxies
  // listed in plain IPv4.
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    address = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
  }
  return address.to_string();
}

}  // namespace

std::string clientAddress(std::string_view peer, std::optional<std::string_view> forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
  auto trusted = [&trustedProxies](const std::string& address) {
    return std::any_of(trustedProxies.begin(), trustedProxies.end(),
                       [&address](const std::string& proxy) { return normalized(proxy) == address; });
  };
  std::string current = normalized(peer).value_or(std::string(peer));
  if (!forwardedFor) return current;
  std::string_view rest = *forwardedFor;
  // With P and Q trusted, peer P and the header "A, B, Q", the walk goes from P to Q to B and
  // stops. A is not considered, because B could have sent it as part of its own request.
  while (trusted(current) && !rest.empty()) {
    const auto comma = rest.rfind(',');
    const auto entry = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
    const auto next = normalized(entry);
    if (!next) break;  // what the last trusted hop wrote is no address: it stays the client
    current = *next;
  }
  return current;
}

}  // namespace tovani
