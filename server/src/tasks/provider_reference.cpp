#include "tasks/provider_reference.h"


#include "assets/media_folder.h"
#include "common/base64.h"
#include "http/mime.h"
#include "media/media_name.h"
#include "media/stored_file.h"
#include "outbound/origin.h"
#include "util/text.h"

namespace tovani {
namespace {

// Larger pictures would not go through the provider's request limits anyway.
constexpr std::uint64_t kLargestReference = 32ull * 1024 * 1024;

std::string dataUrl(std::string_view mediaType, const std::string& bytes) {
  return "data:" + std::string(mediaType) + ";base64," + encodeBase64(bytes);
}

// A picture of our media folder named by a /media/ path, read through the
// same check as the media route, so no path can leave the folder.
std::optional<std::string> ownPicture(const AppContext& context, std::string_view mediaPath) {
  const auto name = mediaFileName(mediaPath);
  if (!name) return std::nullopt;
  const std::string mediaType = mediaTypeFor(*name);
  if (!startsWith(mediaType, "image/")) return std::nullopt;
  const auto bytes = readStoredFile(MediaFolder(context.options).path(), *name, kLargestReference);
  if (!bytes) return std::nullopt;
  return dataUrl(mediaType, *bytes);
}

bool isOwnOrigin(const ServerOptions& options, const outbound::Origin& origin) {
  for (const auto& own : ownOrigins(options)) {
    if (const auto address = outbound::parseWebAddress(own); address && address->origin == origin) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> providerReference(const AppContext& context, std::string_view url) {
  if (startsWith(url, "data:image/")) return std::string(url);
  if (startsWith(url, "/media/")) return ownPicture(context, url);
  const auto address = outbound::parseWebAddress(url);
  if (!address) return std::nullopt;
  // The pages resolve our paths to full addresses; the provider cannot reach
  // those (a loopback address in the desktop window), so the file goes itself.
  if (isOwnOrigin(context.options, address->origin)) {
    return startsWith(address->path, "/media/") ? ownPicture(context, address->path) : std::nullopt;
  }
  return std::string(url);
}

}  // namespace tovani
