#pragma once

#include <boost/json.hpp>
#include <optional>

namespace tovani {

// The provider's model list ({"data": [...]} or a bare array, items being ids
// or objects with `id`) as `{id, owned_by}` objects; nullopt when the answer
// is not a model list at all. Items without an id are dropped.
std::optional<boost::json::array> modelEntries(const boost::json::value& answer);

}  // namespace tovani
