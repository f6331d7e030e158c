#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "util/json_fields.h"

namespace tovani {

// The longest text a field takes, in characters, with the name its message
// uses. Names and titles (`isName`) must also hold no NUL character, which
// would cut them short wherever they are handed on as C strings.
struct TextLimit {
  const char* label;
  std::size_t maxCharacters;
  bool isName = false;
};

namespace limits {
inline constexpr TextLimit kUserName{"昵称", 64, true};
inline constexpr TextLimit kEmail{"邮箱", 254, true};
inline constexpr TextLimit kPassword{"密码", 1024};
inline constexpr TextLimit kProjectName{"项目名称", 100, true};
inline constexpr TextLimit kChapterTitle{"章节标题", 200, true};
inline constexpr TextLimit kChapterContent{"章节内容", 500'000};
inline constexpr TextLimit kCreativeText{"创作设定", 200'000};
inline constexpr TextLimit kVersionLabel{"版本名称", 100, true};
inline constexpr TextLimit kVersionSource{"版本来源", 32, true};
inline constexpr TextLimit kAssetName{"素材名称", 255, true};
inline constexpr TextLimit kApiKey{"API Key", 4096};
inline constexpr TextLimit kBaseUrl{"接口地址", 2048};
inline constexpr TextLimit kModelId{"模型名称", 200, true};
inline constexpr TextLimit kMediaPrompt{"生成描述", 32'000};
inline constexpr TextLimit kChatText{"对话内容", 200'000};
inline constexpr TextLimit kWriterBrief{"写作要求", 20'000};
}  // namespace limits

// Throws ApiError 400 with the field's message when the text breaks its limit.
void checkText(std::string_view text, const TextLimit& limit);

// A text member read as by requireString or optionalString, then checked.
std::string requireText(const json::object& object, std::string_view key, const TextLimit& limit);
std::optional<std::string> optionalText(const json::object& object, std::string_view key, const TextLimit& limit);

}  // namespace tovani
