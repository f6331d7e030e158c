/*
 * Weighs a Range header against a body of `size` bytes. Text it cannot parse and lists of several
 * ranges fall back to kWhole; only a well-formed range that the size cannot meet is unsatisfiable.
 */
#include "media/byte_range.h"

#include <charconv>

#include "util/text.h"

namespace tovani {
namespace {

std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty()) return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit, so "12x" is caught by the end check and an
  // overflowing number by the error code.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

RangeAnswer readRange(std::optional<std::string_view> header, std::uint64_t size) {
  constexpr RangeAnswer kWhole{};
  if (!header) return kWhole;
  std::string_view rangeText = trim(*header);
  if (asciiLower(rangeText.substr(0, 6)) != "bytes=") return kWhole;
  rangeText = trim(rangeText.substr(6));
  if (rangeText.find(',') != std::string_view::npos) return kWhole;
  const auto dash = rangeText.find('-');
  if (dash == std::string_view::npos) return kWhole;
  const auto firstText = trim(rangeText.substr(0, dash));
  const auto lastText = trim(rangeText.substr(dash + 1));

  if (firstText.empty()) {  // the last n bytes
    const auto suffix = number(lastText);
    if (!suffix) return kWhole;
    if (*suffix == 0 || size == 0) return {RangeOutcome::Unsatisfiable, {}};
    // With size 1000, "-200" gives offset 800 and length 200, while "-5000" is cut to the whole
    // 1000 bytes.
    const std::uint64_t length = std::min(*suffix, size);
    return {RangeOutcome::Partial, {size - length, length}};
  }
  const auto first = number(firstText);
  if (!first) return kWhole;
  // Keeps size - 1 from wrapping round when the size is zero.
  std::uint64_t last = size == 0 ? 0 : size - 1;
  if (!lastText.empty()) {
    const auto given = number(lastText);
    if (!given || *given < *first) return kWhole;
    last = std::min(*given, last);
  }
  if (*first >= size) return {RangeOutcome::Unsatisfiable, {}};
  // Both ends are inclusive: with size 1000, "900-2000" has its end cut to 999 and gives offset
  // 900, length 100.
  return {RangeOutcome::Partial, {*first, last - *first + 1}};
}

}  // namespace tovani
