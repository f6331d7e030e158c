#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovani {

// One trailing "/" is not part of an address: "https://relay/v1/" is "https://relay/v1".
std::string normalizedBaseUrl(std::string_view address);

// Whether a base address a client sent names the configured provider. The service
// only ever talks to that one, so the discovery endpoint cannot reach other hosts.
bool isConfiguredProvider(std::string_view requested, std::string_view configured);

// The models to try in order: the main one, then the backups of its list.
std::vector<std::string> modelChain(std::string_view main, const std::vector<std::string>& list);

}  // namespace tovani
