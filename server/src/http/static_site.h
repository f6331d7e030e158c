#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "http/reply.h"

namespace tovani {

// Serves the built front end from a directory on disk (see lookupSitePath).
// The directory is resolved once, when the site is made; a file is served
// only when its own resolved path lies inside it.
class StaticSite {
 public:
  explicit StaticSite(const std::filesystem::path& root);
  Reply serve(std::string_view requestPath) const;

 private:
  std::optional<std::filesystem::path> resolve(const std::string& name) const;

  std::filesystem::path root_;
};

}  // namespace tovani
