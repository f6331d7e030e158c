/*
 * Compares provider addresses in a normalized form and builds the ordered list of models to try.
 */
#include "provider/provider_rules.h"

#include <algorithm>

#include "util/text.h"

namespace tovani {

std::string normalizedBaseUrl(std::string_view address) {
  std::string url(trim(address));
  if (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

bool isConfiguredProvider(std::string_view requested, std::string_view configured) {
  const std::string wanted = normalizedBaseUrl(requested);
  // An empty address matches nothing, not even an empty configured one.
  return !wanted.empty() && wanted == normalizedBaseUrl(configured);
}

std::vector<std::string> modelChain(std::string_view main, const std::vector<std::string>& list) {
  std::vector<std::string> chain;
  auto add = [&chain](std::string_view model) {
    std::string id(trim(model));
    if (!id.empty() && std::find(chain.begin(), chain.end(), id) == chain.end()) chain.push_back(std::move(id));
  };
  // Added first, the main model keeps its place when the list repeats it: "a" with {"b", "a"}
  // gives a, b.
  add(main);
  for (const auto& model : list) add(model);
  return chain;
}

}  // namespace tovani
