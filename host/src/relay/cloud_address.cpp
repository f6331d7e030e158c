/*
 * Builds addresses by plain concatenation; an empty path, or one made only of slashes, gives the
 * bare API root.
 */
#include "relay/cloud_address.h"

namespace tovani {

std::string cloudApiRoot(std::string_view origin) { return std::string(origin) + "/api/"; }

std::string cloudAddress(std::string_view apiRoot, std::string_view path) {
  const auto start = path.find_first_not_of('/');
  return std::string(apiRoot) + std::string(start == std::string_view::npos ? "" : path.substr(start));
}

}  // namespace tovani
