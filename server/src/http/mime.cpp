/*
 * Turns a file name into its Content-Type value, with application/octet-stream when no type is
 * found.
 */
#include "http/mime.h"

#include "common/media_types.h"

namespace tovani {

std::string mediaTypeFor(std::string_view fileName) {
  const auto type = mediaTypeOfName(fileName);
  if (!type) return "application/octet-stream";
  return std::string(*type) + (isTextMediaType(*type) ? "; charset=utf-8" : "");
}

}  // namespace tovani
