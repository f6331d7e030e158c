#include "assets/asset_name.h"

#include "util/text.h"

namespace tovani {
namespace {

constexpr std::size_t kPromptBytes = 60;

// The longest start of the text within the limit that ends after a whole character.
std::string_view cutAfterWholeCharacters(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  // The byte at `end` is the first one left out; a continuation byte there
  // means the character it belongs to does not fit, so it goes entirely.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string generatedAssetName(std::string_view kind, std::string_view prompt) {
  const std::string_view prefix = kind == "video" ? "AI 视频 · " : "AI 图片 · ";
  return std::string(prefix) + std::string(cutAfterWholeCharacters(trim(prompt), kPromptBytes));
}

}  // namespace tovani
