/*
 * Checks, measures and repairs UTF-8 text. Validation and repair walk the text with
 * sequenceLength, which returns 0 for an invalid sequence. The two counting functions only
 * classify single bytes, so their counts are exact for valid text only.
 */
#include "common/utf8.h"

namespace tovani {
namespace {

// Length of the valid UTF-8 sequence starting at `at`, or 0 when invalid.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  std::size_t extra = 0;
  char32_t point = 0;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    point = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    point = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    point = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this check also keeps text[at + k] in
  // range.
  if (at + extra >= text.size()) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    point = (point << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values past U+10FFFF: C0 80 yields point 0, below the
  // 0x80 that a two-byte sequence must reach.
  if (point < kSmallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return extra + 1;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::size_t utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::size_t utf16Length(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
    // A four-byte sequence lies outside the basic plane: a surrogate pair in UTF-16.
    if ((c & 0xF8) == 0xF0) ++count;
  }
  return count;
}

std::string repairUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequenceLength(text, i);
    if (length == 0) {
      out.append("\xEF\xBF\xBD");
      // Advances by a single byte so that a valid sequence right after the bad byte is kept; a
      // cut-off E2 82 becomes two U+FFFD.
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace tovani
