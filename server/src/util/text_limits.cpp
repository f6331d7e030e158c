#include "util/text_limits.h"

#include "util/api_error.h"
#include "util/text.h"

namespace tovani {

namespace {

// "API Key 不能…" but "项目名称不能…": a Latin name keeps a space before the Chinese.
std::string subject(const TextLimit& limit) {
  std::string label(limit.label);
  const char last = label.empty() ? ' ' : label.back();
  const bool latin = (last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z') || (last >= '0' && last <= '9');
  return latin ? label + " " : label;
}

}  // namespace

void checkText(std::string_view text, const TextLimit& limit) {
  // Bytes bound characters from above: most texts need no count.
  if (text.size() > limit.maxCharacters && (!isValidUtf8(text) || utf8Length(text) > limit.maxCharacters)) {
    throw badRequest(subject(limit) + "不能超过 " + std::to_string(limit.maxCharacters) + " 个字符");
  }
  if (limit.isName && text.find('\0') != std::string_view::npos) {
    throw badRequest(subject(limit) + "不能包含空字符");
  }
}

std::string requireText(const json::object& object, std::string_view key, const TextLimit& limit) {
  std::string text = requireString(object, key);
  checkText(text, limit);
  return text;
}

std::optional<std::string> optionalText(const json::object& object, std::string_view key, const TextLimit& limit) {
  auto text = optionalString(object, key);
  if (text) checkText(*text, limit);
  return text;
}

}  // namespace tovani
