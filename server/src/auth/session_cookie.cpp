/*
 * Writes the Set-Cookie text that starts or ends a session and picks a cookie's value out of a
 * request's Cookie header. Starting and ending go through one builder, so name and path stay
 * equal; a browser replaces a stored cookie only when they match.
 */
#include "auth/session_cookie.h"

#include "util/text.h"

namespace tovani {
namespace {

std::string cookie(std::string_view value, long maxAge, bool secure) {
  // Only the API reads it; Strict keeps it off every request another site starts.
  std::string text = std::string(kSessionCookie) + "=" + std::string(value) +
                     "; Path=/api; HttpOnly; SameSite=Strict; Max-Age=" + std::to_string(maxAge);
  if (secure) text += "; Secure";
  return text;
}

}  // namespace

bool asksForCookieSession(const Request& request) {
  const auto value = request.header(kCookieModeHeader);
  return value && trim(*value) == kCookieModeValue;
}

// With "a=1; b=2" and the name "b", the first round looks at "a=1" and cuts it off with its
// semicolon, and the second returns "2". The first match wins, a part without an equals sign is
// skipped, and an empty value comes back as an empty string, not nullopt.
std::optional<std::string> cookieValue(std::string_view cookieHeader, std::string_view name) {
  while (!cookieHeader.empty()) {
    const auto end = cookieHeader.find(';');
    const auto pair = trim(cookieHeader.substr(0, end));
    const auto equals = pair.find('=');
    if (equals != std::string_view::npos && trim(pair.substr(0, equals)) == name) {
      return std::string(trim(pair.substr(equals + 1)));
    }
    if (end == std::string_view::npos) break;
    cookieHeader.remove_prefix(end + 1);
  }
  return std::nullopt;
}

std::string sessionCookie(std::string_view token, std::chrono::seconds maxAge, bool secure) {
  return cookie(token, static_cast<long>(maxAge.count()), secure);
}

// A Max-Age of 0 makes the browser drop the cookie at once.
std::string endedSessionCookie(bool secure) { return cookie("", 0, secure); }

bool reachedOverHttps(const Request& request) {
  const auto origin = request.header("origin");
  const auto forwarded = request.header("x-forwarded-proto");
  return (origin && startsWith(asciiLower(*origin), "https://")) ||
         (forwarded && asciiLower(trim(*forwarded)) == "https");
}

}  // namespace tovani
