#include "auth/auth_routes.h"

#include "auth/account_rules.h"
#include "auth/authenticate.h"
#include "auth/password.h"
#include "auth/session_token.h"
#include "util/api_error.h"
#include "util/json_fields.h"
#include "util/text.h"

namespace tovani {
namespace {

json::object userJson(const User& user) {
  return {{"id", user.id}, {"name", user.name}, {"email", user.email}, {"role", user.role}};
}

Reply signedIn(AccountStore& accounts, const User& user) {
  const std::string token = newSessionToken();
  accounts.createSession(hashToken(token), user.id);
  return Reply::json(json::object{{"token", token}, {"user", userJson(user)}});
}

void throwIf(const std::optional<std::string>& problem) {
  if (problem) throw badRequest(*problem);
}

Reply registerAccount(AppContext& context, Request& request) {
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  const std::string email(trim(requireString(fields, "email")));
  const std::string password = requireString(fields, "password");
  std::string name(trim(optionalString(fields, "name").value_or("")));
  throwIf(checkEmail(email));
  throwIf(checkPassword(password));
  throwIf(checkName(name));
  if (name.empty()) name = defaultNameFor(email);

  auto user = context.store.accounts.createUser({name, email, emailKey(email), hashPassword(password)});
  if (!user) throw ApiError(409, "该邮箱已注册");
  return signedIn(context.store.accounts, *user);
}

Reply login(AppContext& context, Request& request) {
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  const std::string key = emailKey(requireString(fields, "email"));
  const std::string password = requireString(fields, "password");

  if (auto wait = context.loginThrottle.lockedFor(key)) {
    throw ApiError(429, "登录失败次数过多，请 " + std::to_string(*wait) + " 秒后再试");
  }
  const auto user = context.store.accounts.findUserByEmailKey(key);
  // An unknown e-mail costs a full verification too, so timing tells nothing.
  const bool valid = verifyPassword(user ? user->passwordHash : decoyPasswordHash(), password) && user;
  if (!valid) {
    context.loginThrottle.recordFailure(key);
    throw ApiError(401, "邮箱或密码错误");
  }
  context.loginThrottle.recordSuccess(key);
  return signedIn(context.store.accounts, *user);
}

Reply me(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  return Reply::json(json::object{{"user", userJson(caller.user)}});
}

Reply logout(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  context.store.accounts.deleteSession(caller.tokenHash);
  return Reply::ok();
}

Reply changePassword(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  const std::string current = requireString(fields, "currentPassword");
  const std::string next = requireString(fields, "newPassword");
  if (!verifyPassword(caller.user.passwordHash, current)) throw badRequest("当前密码不正确");
  throwIf(checkPassword(next));
  context.store.accounts.changePassword(caller.user.id, hashPassword(next), caller.tokenHash);
  return Reply::ok();
}

}  // namespace

void addAuthRoutes(Router& router, AppContext& context) {
  router.add("POST", "/auth/register", withContext(context, registerAccount));
  router.add("POST", "/auth/login", withContext(context, login));
  router.add("GET", "/auth/me", withContext(context, me));
  router.add("POST", "/auth/logout", withContext(context, logout));
  router.add("PUT", "/auth/password", withContext(context, changePassword));
}

}  // namespace tovani
