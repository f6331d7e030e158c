#include "tasks/provider_reference.h"

#include <fstream>
#include <iterator>

#include "assets/media_folder.h"
#include "common/base64.h"
#include "http/mime.h"
#include "media/media_name.h"
#include "util/text.h"

namespace tovani {
namespace {

std::string dataUrl(std::string_view mediaType, const std::string& bytes) {
  return "data:" + std::string(mediaType) + ";base64," + encodeBase64(bytes);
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
  std::ifstream file(MediaFolder(context.options.dataDir).fileFor(*name), std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return dataUrl(mediaType, bytes);
}

}  // namespace tovani
