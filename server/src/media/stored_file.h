#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "http/reply.h"

namespace tovani {

struct StoredFile {
  std::shared_ptr<OpenFile> file;
  struct stat info {};
};

// Opens one stored file of the media folder for reading. This is the only way
// the service reads media, whether to serve them or to hand them on: a name
// that is not a stored file name, a symbolic link (never followed), anything
// but a regular file, and a file with more than one hard link (which may be
// a file from outside the folder linked in) all give nothing.
std::optional<StoredFile> openStoredFile(const std::filesystem::path& folder, std::string_view name);

// The whole content of a stored file opened as above, or nothing when it
// cannot be opened, cannot be read or is larger than maxBytes.
std::optional<std::string> readStoredFile(const std::filesystem::path& folder, std::string_view name,
                                          std::uint64_t maxBytes);

}  // namespace tovani
