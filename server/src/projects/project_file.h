#pragma once

#include <boost/json.hpp>

#include "storage/records.h"

namespace tovani {

// The export document: versioned JSON holding everything kept for a project.
boost::json::object exportDocument(const Project& project);

// Reads an export document back; throws ApiError 400 when it is not one.
NewProject readExportDocument(const boost::json::value& document);

}  // namespace tovani
