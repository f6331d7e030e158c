#pragma once

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "storage/version_store.h"

namespace tovani {

// Everything a version needs to bring the writing back: every chapter with its
// text and order, the creative state and the writing structure (null when the
// project has none yet).
boost::json::object snapshotJson(const WritingContent& content);

// A snapshot read back. An unreadable one reads as empty: nothing to restore.
WritingContent readSnapshot(std::string_view snapshot);

// A new version of `content`, with its id and time.
Version versionOf(const WritingContent& content, std::string_view projectId, std::optional<std::string> chapterId,
                  std::string label, std::string source);

}  // namespace tovani
