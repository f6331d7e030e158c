#pragma once

#include <boost/json.hpp>

#include "storage/version_store.h"

namespace tovani {

// Everything a version needs to bring the writing back: every chapter with its
// text and order, the creative state and the writing structure (null when the
// project has none yet).
boost::json::object snapshotJson(const WritingContent& content);

}  // namespace tovani
