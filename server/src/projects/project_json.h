#pragma once

#include <boost/json.hpp>

#include "storage/records.h"

namespace tovani {

// A project as the pages list it.
boost::json::object projectJson(const Project& project);

}  // namespace tovani
