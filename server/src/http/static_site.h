#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "http/reply.h"

namespace tovani {

// Serves the built front end from a directory on disk (see lookupSitePath).
class StaticSite {
 public:
  explicit StaticSite(std::filesystem::path root);
  Reply serve(std::string_view requestPath) const;

 private:
  std::filesystem::path root_;
};

}  // namespace tovani
