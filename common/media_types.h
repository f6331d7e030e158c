#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovani {

// The one table of file extensions and media types, shared by the service
// (its web root, media files, stored uploads) and the desktop host (its
// embedded pages), so a file is labelled the same wherever it is served.

// Bare media type for a file name, from its extension (case-insensitive),
// or nullopt when the extension is not in the table.
std::optional<std::string_view> mediaTypeOfName(std::string_view fileName);

// Whether a type of the table is text, which the service labels with its
// character set.
bool isTextMediaType(std::string_view mediaType);

// The extension (with its dot) under which an uploaded picture, video or
// sound of this type is stored, so it is later served with the same type;
// aliases such as "image/jpg" and "audio/x-wav" count. nullopt for every
// other type, including those a browser would run as a page (HTML, SVG).
std::optional<std::string_view> mediaFileExtension(std::string_view mediaType);

}  // namespace tovani
