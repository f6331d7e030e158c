/*
 * Serves the embedded front-end files: a request path is resolved to a table entry, which is
 * decompressed anew for each request and then given a media type. The index holds views and
 * pointers into the table passed to the constructor, so that table must outlive the server.
 */
#include "assets/asset_server.h"

#include <brotli/decode.h>

#include <stdexcept>

#include "assets/media_type.h"
#include "common/site_path.h"

namespace tovani {

AssetServer::AssetServer(std::span<const EmbeddedAsset> table) {
  for (const EmbeddedAsset& asset : table) byPath_.emplace(asset.path, &asset);
}

std::optional<ServedAsset> AssetServer::serve(std::string_view requestPath) const {
  // Cut before percent-decoding, so an escaped "%3F" stays part of the file name.
  requestPath = requestPath.substr(0, requestPath.find_first_of("?#"));
  const auto found = lookupSitePath(requestPath, [this](const std::string& name) {
    return byPath_.contains("/" + name);
  });
  if (!found) return std::nullopt;

  const EmbeddedAsset& asset = *byPath_.at("/" + *found);
  ServedAsset served{std::string(asset.path), {}, decompressBrotli(asset.compressed, asset.originalSize)};
  served.mediaType = mediaTypeFor(served.path, served.bytes);
  return served;
}

std::string decompressBrotli(std::string_view compressed, std::size_t originalSize) {
  std::string output(originalSize, '\0');
  std::size_t decodedSize = originalSize;
  // A zero-length buffer still needs a valid pointer for the decoder.
  uint8_t empty = 0;
  uint8_t* target = originalSize ? reinterpret_cast<uint8_t*>(output.data()) : &empty;
  // A stream longer than originalSize does not fit and fails; the size comparison catches a
  // shorter one.
  if (BrotliDecoderDecompress(compressed.size(), reinterpret_cast<const uint8_t*>(compressed.data()), &decodedSize,
                              target) != BROTLI_DECODER_RESULT_SUCCESS ||
      decodedSize != originalSize) {
    throw std::runtime_error("embedded file is corrupt");
  }
  return output;
}

}  // namespace tovani
