/*
 * Picks the proxy and the bypass list for one address through the given lookup, where the first
 * non-empty variable in name order wins.
 */
#include "relay/proxy_choice.h"

#include <initializer_list>

namespace tovani {
namespace {

std::string firstSet(const EnvironmentLookup& environment, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = environment(name);
    if (value && *value) return value;
  }
  return {};
}

bool isHttps(std::string_view address) {
  constexpr std::string_view kScheme = "https://";
  if (address.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
  }
  return true;
}

}  // namespace

ProxyChoice chooseProxy(std::string_view address, const EnvironmentLookup& environment) {
  ProxyChoice choice;
  if (isHttps(address)) choice.proxy = firstSet(environment, {"HTTPS_PROXY", "https_proxy"});
  if (choice.proxy.empty()) choice.proxy = firstSet(environment, {"ALL_PROXY", "all_proxy"});
  choice.noProxy = firstSet(environment, {"NO_PROXY", "no_proxy"});
  return choice;
}

}  // namespace tovani
