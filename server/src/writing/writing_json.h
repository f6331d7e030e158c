#pragma once

#include <boost/json.hpp>
#include <string_view>

#include "storage/writing_store.h"

namespace tovani {

boost::json::object creativeStateJson(std::string_view projectId, const CreativeState& state);
// The stored structure text read back; an unreadable one counts as empty.
boost::json::object structureJson(const StoredStructure& structure);

}  // namespace tovani
