#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovani {

bool isValidUtf8(std::string_view text);
// Number of code points; continuation bytes are not counted.
std::size_t utf8Length(std::string_view text);
// Number of UTF-16 code units, the length a browser reports for the same text.
std::size_t utf16Length(std::string_view text);
// Every byte sequence that is not valid UTF-8 becomes U+FFFD.
std::string repairUtf8(std::string_view text);

}  // namespace tovani
