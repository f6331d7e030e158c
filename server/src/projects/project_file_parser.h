#pragma once

#include <boost/json.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "assets/media_folder.h"

namespace tovani {

// A project file read into memory, except the media: the base64 content of
// each asset and thumbnail is decoded straight into a new file of the media
// folder while the text is parsed, and the document holds that file's name in
// its place. A file of 50 MB of media thus costs the request text and one
// small buffer, not a parsed copy and a decoded copy besides.
struct ParsedProjectFile {
  boost::json::value document;
  // Keyed by the name standing in the document; removed unless kept.
  std::map<std::string, std::unique_ptr<MediaFileWriter>> mediaFiles;
};

// Throws ApiError 400 when the text is not JSON or a media content is not base64.
ParsedProjectFile parseProjectFile(std::string_view text, const MediaFolder& media);

}  // namespace tovani
