#pragma once

#include <boost/json.hpp>

#include "storage/version_store.h"

namespace tovani {

// A version as listed: who made it and when, the title of its chapter ("" for
// a version of the whole project) and the length of the text it keeps, in
// the characters a page counts (UTF-16 code units).
boost::json::object versionEntryJson(const Version& version, const WritingContent& saved);

// The entry with the chapters it keeps, for reading before restoring.
boost::json::object versionPreviewJson(const Version& version, const WritingContent& saved);

}  // namespace tovani
