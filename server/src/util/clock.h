#pragma once

#include <chrono>
#include <string>

namespace tovani {

using SystemTime = std::chrono::system_clock::time_point;

// UTC time as ISO 8601 with milliseconds, e.g. "2026-12-15T11:46:57.123Z".
// The fixed width keeps these texts sortable as plain strings in the database.
std::string toIso8601(SystemTime time);
std::string nowIso8601();

}  // namespace tovani
