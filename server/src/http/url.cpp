/*
 * Cuts the raw target at its first '?' and walks the query pair by pair.
 */
#include "http/url.h"

namespace tovani {

Target splitTarget(std::string_view target) {
  Target result;
  const auto mark = target.find('?');
  // Without a '?', mark is npos and substr takes the whole target.
  result.path = std::string(target.substr(0, mark));
  if (mark == std::string_view::npos) return result;
  std::string_view query = target.substr(mark + 1);
  if (const auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    // Decoding comes after splitting, so an escaped '&' or '=' stays part of its text. Only the
    // first '=' splits: "a=b=c" gives "b=c", and a bare "a" gives an empty value.
    auto key = percentDecode(pair.substr(0, eq), true);
    auto value = eq == std::string_view::npos ? std::optional<std::string>("")
                                              : percentDecode(pair.substr(eq + 1), true);
    if (key && value) result.query.emplace(std::move(*key), std::move(*value));
  }
  return result;
}

}  // namespace tovani
