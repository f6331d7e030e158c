#include "tasks/provider_reference.h"

#include <sodium.h>

#include "assets/media_folder.h"
#include "http/mime.h"
#include "media/media_name.h"
#include "media/stored_file.h"
#include "util/text.h"

namespace tovani {
namespace {

// Larger pictures would not go through the provider's request limits anyway.
constexpr std::uint64_t kLargestReference = 32ull * 1024 * 1024;

std::string dataUrl(std::string_view mediaType, const std::string& bytes) {
  std::string encoded(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  encoded.pop_back();  // the terminating NUL
  return "data:" + std::string(mediaType) + ";base64," + encoded;
}

}  // namespace

std::optional<std::string> providerReference(const AppContext& context, std::string_view url) {
  if (startsWith(url, "https://") || startsWith(url, "http://") || startsWith(url, "data:image/")) {
    return std::string(url);
  }
  if (!startsWith(url, "/media/")) return std::nullopt;
  const auto name = mediaFileName(url);
  if (!name) return std::nullopt;
  const std::string mediaType = mediaTypeFor(*name);
  if (!startsWith(mediaType, "image/")) return std::nullopt;
  const auto bytes = readStoredFile(MediaFolder(context.options.dataDir).path(), *name, kLargestReference);
  if (!bytes) return std::nullopt;
  return dataUrl(mediaType, *bytes);
}

}  // namespace tovani
