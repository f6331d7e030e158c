#pragma once

#include <boost/json.hpp>
#include <string>
#include <string_view>

#include "storage/writing_store.h"

namespace tovani {

// Checks the plan a model answered against the shape of a writing structure:
// a bible with a premise, and at least one chapter plan (novel) or scene
// (script) with a title. Numbers missing from the items are filled in by
// position and no item is linked to a chapter yet. Throws ApiError 502 when
// the answer cannot be used.
boost::json::object readPlanAnswer(const boost::json::object& answer, std::string_view kind);

// The creative state texts a fresh plan gives: the bible (premise, genre,
// tone, world, characters) and the outline (one line per planned item).
CreativeState creativeStateFromPlan(const boost::json::object& structure, std::string_view kind, std::string brief);

}  // namespace tovani
