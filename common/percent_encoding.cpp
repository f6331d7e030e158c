/*
 * Turns "%XY" escapes back into bytes, with a strict and a lenient decoder sharing one escape
 * check. Both scan once from left to right, so a decoded "%" is not decoded again: "%2541" becomes
 * "%41". The result is raw bytes and may not be valid UTF-8.
 */
#include "common/percent_encoding.h"

namespace tovani {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte of the escape at text[at] ("%XY"), or -1 when it is not one.
int escapeAt(std::string_view text, std::size_t at) {
  // Both digits must lie inside the text, so "%4" at the end is no escape.
  if (at + 2 >= text.size() || text[at] != '%') return -1;
  const int high = hexValue(text[at + 1]);
  const int low = hexValue(text[at + 2]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      const int byte = escapeAt(text, i);
      if (byte < 0) return std::nullopt;
      out.push_back(static_cast<char>(byte));
      // Skips the two digits; the loop's own increment passes the percent sign.
      i += 2;
    } else {
      out.push_back(text[i] == '+' && plusAsSpace ? ' ' : text[i]);
    }
  }
  return out;
}

std::string decodePercentLeniently(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int byte = escapeAt(text, i);
    if (byte < 0) {
      out.push_back(text[i]);
    } else {
      out.push_back(static_cast<char>(byte));
      i += 2;
    }
  }
  return out;
}

}  // namespace tovani
