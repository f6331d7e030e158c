#pragma once

#include <boost/json.hpp>

#include "storage/task_store.h"

namespace tovani {

// A task as the pages read it; `localTaskId` and `task_id` repeat the id for
// the generation client, which looks for either.
boost::json::object taskJson(const GenerationTask& task);

// The final states; every other one is still under way.
bool isFinished(std::string_view status);

}  // namespace tovani
