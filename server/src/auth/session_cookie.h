#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "http/request.h"

namespace tovani {

// Pages that the service itself serves to a browser keep their session in a
// cookie that scripts cannot read, instead of holding the token themselves.
// They ask for it, and prove on every request that they are this origin's
// own pages, with a header that a form or link of another site cannot send.
inline constexpr std::string_view kSessionCookie = "tovani_session";
inline constexpr std::string_view kCookieModeHeader = "x-tovani-session";
inline constexpr std::string_view kCookieModeValue = "cookie";

// Whether the request carries the header above.
bool asksForCookieSession(const Request& request);

// The value of one cookie of a Cookie header.
std::optional<std::string> cookieValue(std::string_view cookieHeader, std::string_view name);

// Set-Cookie values that start and end the session cookie. `secure` when the
// page was served over https.
std::string sessionCookie(std::string_view token, std::chrono::seconds maxAge, bool secure);
std::string endedSessionCookie(bool secure);

// Whether the browser reached the service over https, directly or through a
// proxy that says so.
bool reachedOverHttps(const Request& request);

}  // namespace tovani
