#pragma once

#include <boost/json.hpp>
#include <functional>
#include <string>
#include <string_view>

namespace tovani {

// The structure a project without one answers: empty bible texts, empty lists.
boost::json::object emptyStructure();

// Checks a writing structure sent by a page and returns it as it is stored:
// lists must be lists and numbers numbers (ApiError 400 names the first field
// that is not), missing lists become empty, items without an id get one from
// newId, bible.updatedAt becomes now, and every field not known here is kept.
boost::json::object normalizeStructure(const boost::json::value& input, const std::function<std::string()>& newId,
                                       std::string_view now);

}  // namespace tovani
