/*
 * Serves registration, sign-in, sign-out, password change and the query for the current user.
 * Registration and sign-in need no session: they pass the throttle, do the password work and end
 * in signedIn(), which creates one. The other three begin with requireCaller(), which throws
 * unless the request carries a live session. Refusals leave the handlers as ApiError exceptions,
 * and the store is handed hashes of tokens and passwords, not the plain values.
 */
#include "auth/auth_routes.h"

#include "auth/account_rules.h"
#include "auth/authenticate.h"
#include "auth/password.h"
#include "auth/session_cookie.h"
#include "auth/session_token.h"
#include "util/api_error.h"
#include "util/json_fields.h"
#include "util/text.h"
#include "util/text_limits.h"

namespace tovani {
namespace {

json::object userJson(const User& user) {
  return {{"id", user.id}, {"name", user.name}, {"email", user.email}, {"role", user.role}};
}

// A page of this service asking for it gets its session as a cookie that its
// scripts cannot read; the answer's token then only says where the session is.
Reply signedIn(AuthContext& context, const Request& request, const User& user) {
  const std::string token = newSessionToken();
  // Only the hash is stored; the plain token leaves in this one reply, as JSON or as a cookie.
  context.store.accounts.createSession(hashToken(token), user.id);
  if (!asksForCookieSession(request)) return Reply::json(json::object{{"token", token}, {"user", userJson(user)}});
  Reply reply = Reply::json(json::object{{"token", kCookieModeValue}, {"user", userJson(user)}});
  const auto lifetime = std::chrono::duration_cast<std::chrono::seconds>(context.sessionLifetime);
  reply.header("Set-Cookie", sessionCookie(token, lifetime, reachedOverHttps(request)));
  // Keeps caches from storing a reply that carries the session cookie.
  reply.header("Cache-Control", "no-store");
  return reply;
}

void throwIf(const std::optional<std::string>& problem) {
  if (problem) throw badRequest(*problem);
}

ApiError tooManyAttempts(long seconds, const char* what) {
  return ApiError(429, std::string(what) + "，请 " + std::to_string(seconds) + " 秒后再试");
}

Reply registerAccount(AuthContext& context, Request& request) {
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  const std::string email(trim(requireString(fields, "email")));
  const std::string password = requireString(fields, "password");
  std::string name(trim(optionalString(fields, "name").value_or("")));
  throwIf(checkEmail(email));
  throwIf(checkPassword(password));
  throwIf(checkName(name));
  checkText(name, limits::kUserName);
  if (name.empty()) name = defaultNameFor(email);
  // Asked after the form checks, so a mistyped form does not use up the address's allowance, and
  // before the costly hashing. An attempt that then meets a taken e-mail has still spent one.
  if (auto wait = context.loginThrottle.admitRegistration(request.clientAddress)) {
    throw tooManyAttempts(*wait, "注册过于频繁");
  }

  auto user = context.store.accounts.createUser({name, email, emailKey(email), hashPassword(password)});
  if (!user) throw ApiError(409, "该邮箱已注册");
  return signedIn(context, request, *user);
}

Reply login(AuthContext& context, Request& request) {
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  // The same key as at registration, so an e-mail typed with other case or blanks still finds the
  // account, and the throttle counts all such spellings together.
  const std::string key = emailKey(requireText(fields, "email", limits::kEmail));
  const std::string password = requireText(fields, "password", limits::kPassword);

  const std::string& address = request.clientAddress;
  if (auto wait = context.loginThrottle.admitSignIn(key, address)) throw tooManyAttempts(*wait, "登录失败次数过多");
  const auto user = context.store.accounts.findUserByEmailKey(key);
  // An unknown e-mail costs a full verification too, so timing tells nothing.
  const bool valid = verifyPassword(user ? user->passwordHash : decoyPasswordHash(), password) && user;
  if (!valid) {
    context.loginThrottle.recordFailure(key, address);
    // One answer for an unknown e-mail and for a wrong password, so this reply does not tell which
    // of them it was.
    throw ApiError(401, "邮箱或密码错误");
  }
  context.loginThrottle.recordSuccess(key, address);
  return signedIn(context, request, *user);
}

Reply me(AuthContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  return Reply::json(json::object{{"user", userJson(caller.user)}});
}

Reply logout(AuthContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  context.store.accounts.deleteSession(caller.tokenHash);
  Reply reply = Reply::ok();
  // Only a session that came by cookie leaves one to clear in the browser.
  if (caller.byCookie) reply.header("Set-Cookie", endedSessionCookie(reachedOverHttps(request)));
  return reply;
}

Reply changePassword(AuthContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  const std::string current = requireText(fields, "currentPassword", limits::kPassword);
  const std::string next = requireString(fields, "newPassword");
  // The current password is asked for again, so a live session alone is not enough to replace it.
  if (!verifyPassword(caller.user.passwordHash, current)) throw badRequest("当前密码不正确");
  throwIf(checkPassword(next));
  context.store.accounts.changePassword(caller.user.id, hashPassword(next), caller.tokenHash);
  return Reply::ok();
}

}  // namespace

void addAuthRoutes(Router& router, AuthContext& context) {
  // Shared by the three routes that hash or verify passwords; the other two do no such slow work.
  const RouteOptions passwordWork{BodySize::Small, kPasswordLane};
  router.add("POST", "/auth/register", withContext(context, registerAccount), passwordWork);
  router.add("POST", "/auth/login", withContext(context, login), passwordWork);
  router.add("GET", "/auth/me", withContext(context, me), {BodySize::Small});
  router.add("POST", "/auth/logout", withContext(context, logout), {BodySize::Small});
  router.add("PUT", "/auth/password", withContext(context, changePassword), passwordWork);
}

}  // namespace tovani
