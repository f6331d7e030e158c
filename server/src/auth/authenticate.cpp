/*
 * Turns a request's token into the signed-in user by hashing it and looking the hash up in the
 * store. requireCaller() throws when that fails, while hasLiveSession() only answers yes or no and
 * leaves out the check on cookie requests that change something.
 */
#include "auth/authenticate.h"

#include "auth/session_cookie.h"
#include "auth/session_token.h"
#include "util/api_error.h"

namespace tovani {
namespace {

bool changesSomething(const std::string& method) { return method != "GET" && method != "HEAD" && method != "OPTIONS"; }

}  // namespace

std::optional<PresentedToken> presentedToken(const Request& request) {
  if (const auto header = request.header("authorization")) {
    auto token = bearerToken(*header);
    // An authorization header settles the matter: when it holds no bearer token, the cookie is not
    // tried.
    if (!token) return std::nullopt;
    return PresentedToken{std::move(*token), false};
  }
  const auto cookies = request.header("cookie");
  auto token = cookies ? cookieValue(*cookies, kSessionCookie) : std::nullopt;
  if (!token || token->empty()) return std::nullopt;
  return PresentedToken{std::move(*token), true};
}

Caller requireCaller(Store& store, const Request& request) {
  const auto presented = presentedToken(request);
  if (!presented) throw ApiError(401, messages::kSessionExpired);
  // Browsers can attach cookies to requests that other sites' pages start, so a POST by cookie
  // needs the extra header; a GET, or a bearer token, passes without it.
  if (presented->fromCookie && changesSomething(request.method) && !asksForCookieSession(request)) {
    throw ApiError(403, "请求来源无法验证，请刷新页面后重试");
  }
  std::string tokenHash = hashToken(presented->token);
  auto user = store.accounts.findSessionUser(tokenHash);
  if (!user) throw ApiError(401, messages::kSessionExpired);
  return {std::move(*user), std::move(tokenHash), presented->fromCookie};
}

bool hasLiveSession(Store& store, const Request& request) {
  const auto presented = presentedToken(request);
  return presented && store.accounts.findSessionUser(hashToken(presented->token)).has_value();
}

}  // namespace tovani
