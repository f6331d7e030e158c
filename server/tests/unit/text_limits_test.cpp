/*
 * Checks that text limits count characters instead of bytes, that NUL is refused only where the
 * limit says so, and that the JSON readers apply the same limits. Messages are compared in full,
 * including the label and the maximum taken from the TextLimit.
 */
#include <gtest/gtest.h>

#include "util/api_error.h"
#include "util/text_limits.h"

namespace tovani {
namespace {

// Returns the error message, or an empty string when the text is accepted.
std::string refusal(std::string_view text, const TextLimit& limit) {
  try {
    checkText(text, limit);
  } catch (const ApiError& error) {
    EXPECT_EQ(error.status(), 400);
    return error.what();
  }
  return "";
}

TEST(TextLimitsTest, CountsCharactersAndRefusesNulInNames) {
  constexpr TextLimit kTitle{"标题", 4, true};
  constexpr TextLimit kBody{"正文", 4};
  // Each emoji takes 4 bytes, so four of them are 16 bytes yet still fit a limit of 4. The NUL
  // strings need an explicit length, since construction from a plain literal would stop at the
  // NUL.
  const struct {
    std::string text;
    const TextLimit& limit;
    const char* message;
  } cases[] = {
      {"abcd", kTitle, ""},
      {"雨夜城市", kTitle, ""},  // 12 bytes, 4 characters
      {"😀😀😀😀", kTitle, ""},
      {"abcde", kTitle, "标题不能超过 4 个字符"},
      {"雨夜的城市", kTitle, "标题不能超过 4 个字符"},
      {std::string("a\0b", 3), kTitle, "标题不能包含空字符"},
      {std::string("a\0b", 3), kBody, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.text, c.limit), c.message) << c.text;
}

TEST(TextLimitsTest, ReadsMembersWithTheirLimit) {
  const auto body = boost::json::parse(R"({"name":"一二三四五","note":null})").as_object();
  constexpr TextLimit kName{"名称", 4, true};
  EXPECT_THROW(requireText(body, "name", kName), ApiError);
  // A null member reads as absent, not as an error.
  EXPECT_EQ(optionalText(body, "note", kName), std::nullopt);
  // The same five characters refused under a limit of 4 are returned when the limit is 5.
  EXPECT_EQ(requireText(body, "name", {"名称", 5}), "一二三四五");
}

}  // namespace
}  // namespace tovani
