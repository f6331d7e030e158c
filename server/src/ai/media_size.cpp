/*
 * Turns a ratio such as "16:9" into a "WxH" text for image and video requests. Both public
 * functions parse the ratio and scale it from a fixed short side, and fall back to a fixed size
 * when it cannot be read.
 */
#include "ai/media_size.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "util/text.h"

namespace tovani {
namespace {

struct Ratio {
  int width;
  int height;
};

// Both numbers must fill their side of the colon completely and be positive, so "16:9:1", "16: 9"
// and "0:9" are refused.
std::optional<Ratio> parseRatio(std::string_view text) {
  text = trim(text);
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  Ratio ratio{};
  const auto left = text.substr(0, colon);
  const auto right = text.substr(colon + 1);
  const auto first = std::from_chars(left.data(), left.data() + left.size(), ratio.width);
  const auto second = std::from_chars(right.data(), right.data() + right.size(), ratio.height);
  if (first.ec != std::errc() || first.ptr != left.data() + left.size() || second.ec != std::errc() ||
      second.ptr != right.data() + right.size() || ratio.width <= 0 || ratio.height <= 0) {
    return std::nullopt;
  }
  return ratio;
}

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Short side fixed, long side from the ratio snapped to `step`, capped at twice the short side.
std::string scaled(Ratio ratio, int shortSide, int step) {
  const double longer = std::max(ratio.width, ratio.height);
  const double shorter = std::min(ratio.width, ratio.height);
  // For 16:9 with 1024 and 64: 1820.4 / 64 rounds to 28, giving 1792.
  int longSide = static_cast<int>(std::lround(shortSide * longer / shorter / step)) * step;
  // 3:1 would give 3072 and is cut to 2048.
  longSide = std::clamp(longSide, shortSide, shortSide * 2);
  return ratio.width >= ratio.height ? sizeText(longSide, shortSide) : sizeText(shortSide, longSide);
}

}  // namespace

std::string imageSizeForRatio(std::string_view ratio) {
  const auto parsed = parseRatio(ratio);
  return parsed ? scaled(*parsed, 1024, 64) : "1024x1024";
}

// Three ratios have fixed sizes; others scale from 720 in steps of 16, so 9:16 gives 720x1280. An
// unreadable ratio gives landscape 1280x720.
std::string videoSizeForRatio(std::string_view ratio) {
  const std::string_view text = trim(ratio);
  if (text == "4:3") return "1440x1080";
  if (text == "3:4") return "1080x1440";
  if (text == "1:1") return "1024x1024";
  const auto parsed = parseRatio(text);
  return parsed ? scaled(*parsed, 720, 16) : "1280x720";
}

}  // namespace tovani
