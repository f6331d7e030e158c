#pragma once

#include <filesystem>

#include "http/reply.h"
#include "http/request.h"

namespace tovani {

// Serves GET and HEAD under /media/ from the media folder: the file's media
// type, one byte range (206, or 416 when it lies outside the file), ETag and
// Last-Modified with long-lived caching, since stored names never change
// content. Files are opened by openStoredFile; anything it refuses answers
// 404. No sign-in: pages load media by URL and the names cannot be guessed.
Reply serveMedia(const std::filesystem::path& folder, const Request& request);

}  // namespace tovani
