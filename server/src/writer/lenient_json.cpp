/*
 * Recovers usable content from a model's free-form answer. For JSON, balancedEnd proposes a span
 * for an opening brace and the parser decides whether it counts.
 */
#include "writer/lenient_json.h"

#include <string>

#include "util/text.h"

namespace tovani {
namespace {

// Where the object opening at `start` closes, skipping braces inside strings.
std::size_t balancedEnd(std::string_view text, std::size_t start) {
  // In {"a":"}"} the brace at index 6 lies inside a string, so depth returns to 0 only at index 8.
  int depth = 0;
  bool inString = false;
  for (std::size_t at = start; at < text.size(); ++at) {
    const char c = text[at];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (c == '\\') {
        ++at;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      return at;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<boost::json::object> extractJsonObject(std::string_view answer) {
  for (auto start = answer.find('{'); start != std::string_view::npos; start = answer.find('{', start + 1)) {
    const auto end = balancedEnd(answer, start);
    if (end == std::string_view::npos) continue;
    boost::system::error_code ec;
    auto value = boost::json::parse(answer.substr(start, end - start + 1), ec);
    // A span that balances but does not parse, such as {x}, is passed over and the search goes on
    // from the next brace.
    if (!ec && value.is_object()) return std::move(value.get_object());
  }
  return std::nullopt;
}

std::string plainAnswer(std::string_view answer) {
  std::string_view text = trim(answer);
  if (startsWith(text, "```")) {
    const auto firstLine = text.find('\n');
    // Drops the whole opening line, which may carry a language tag after the backticks.
    text = firstLine == std::string_view::npos ? std::string_view() : text.substr(firstLine + 1);
    const auto fence = text.rfind("```");
    if (fence != std::string_view::npos) text = text.substr(0, fence);
  }
  return std::string(trim(text));
}

}  // namespace tovani
