/*
 * Declares the JSON form in which chapters are sent to clients.
 */
#pragma once

#include <boost/json.hpp>

#include "storage/chapter_store.h"

namespace tovani {

boost::json::object chapterJson(const Chapter& chapter);

}  // namespace tovani
