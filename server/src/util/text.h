/*
 * Declares small text helpers and passes on the UTF-8 functions of common/utf8.h.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/utf8.h"

namespace tovani {

std::string_view trim(std::string_view text);
std::string asciiLower(std::string_view text);
bool startsWith(std::string_view text, std::string_view prefix);

}  // namespace tovani
