#pragma once

#include <chrono>
#include <string>

namespace tovani::testing {

// Reads a started child's output from fd until its "listening on <origin>"
// line. Returns the origin, or "" when none came in time; everything read is
// kept in output for the error message.
std::string readListeningOrigin(int fd, std::string& output,
                                std::chrono::seconds timeout = std::chrono::seconds(20));

}  // namespace tovani::testing
