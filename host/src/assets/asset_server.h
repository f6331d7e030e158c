#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "assets/embedded_asset.h"

namespace tovani {

struct ServedAsset {
  std::string path;       // the table entry that answered
  std::string mediaType;
  std::string bytes;      // decompressed
};

// Answers requests on the host's own scheme from a read-only table; safe to
// share between threads once built.
class AssetServer {
 public:
  explicit AssetServer(std::span<const EmbeddedAsset> table);

  // `requestPath` may still carry a query or fragment; they play no part.
  // nullopt means not found (not even "/index.html" is in the table).
  std::optional<ServedAsset> serve(std::string_view requestPath) const;

 private:
  std::unordered_map<std::string_view, const EmbeddedAsset*> byPath_;
};

// Brotli-decodes one stream whose decoded size is known.
std::string decompressBrotli(std::string_view compressed, std::size_t originalSize);

}  // namespace tovani
