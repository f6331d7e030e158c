#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tasks/tasks_context.h"

namespace tovani {

// A reference picture as the provider can take it: its own address when it is
// on the web, the picture itself (a data URL) when it is a file of this
// service (by /media/ path or by one of the service's own addresses), which
// the provider cannot reach. Nothing for anything else.
std::optional<std::string> providerReference(const TasksContext& context, std::string_view url);

}  // namespace tovani
