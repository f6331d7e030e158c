#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tovani {

// One file of the built front end, compiled into the executable.
struct EmbeddedAsset {
  std::string_view path;        // absolute, e.g. "/director/index.html"
  std::string_view compressed;  // Brotli stream
  std::size_t originalSize;
};

// The table generated at build time from dist/ (see tools/embed_assets.cpp).
std::span<const EmbeddedAsset> embeddedAssets();

}  // namespace tovani
