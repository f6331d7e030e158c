/*
 * Checks and normalises account input without touching storage. The checks do no trimming
 * themselves, so callers trim first: an e-mail with a blank at either end is refused.
 */
#include "auth/account_rules.h"

#include "util/text.h"

namespace tovani {

std::string emailKey(std::string_view email) { return asciiLower(trim(email)); }

std::optional<std::string> checkEmail(std::string_view email) {
  const auto at = email.find('@');
  const bool shaped = at != std::string_view::npos && at > 0 && at + 1 < email.size() &&
                      email.find('@', at + 1) == std::string_view::npos &&
                      email.find_first_of(" \t\r\n") == std::string_view::npos;
  if (!shaped || email.size() > 254 || !isValidUtf8(email)) return "请输入有效的邮箱地址";
  return std::nullopt;
}

std::optional<std::string> checkPassword(std::string_view password) {
  // The minimum counts characters, the maximum bytes: eight three-byte characters, 24 bytes in
  // all, are long enough.
  if (utf8Length(password) < kMinPasswordLength) return "密码至少需要 8 位";
  if (password.size() > 1024) return "密码过长";
  return std::nullopt;
}

std::optional<std::string> checkName(std::string_view name) {
  // An empty name passes; registration then fills in the default.
  if (utf8Length(name) > 64 || !isValidUtf8(name)) return "昵称不能超过 64 个字符";
  return std::nullopt;
}

std::string defaultNameFor(std::string_view email) { return std::string(email.substr(0, email.find('@'))); }

}  // namespace tovani
