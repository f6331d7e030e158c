#pragma once

#include "storage/postgres/connection.h"

namespace tovani::postgres {

// Brings the database up to the newest schema; each step runs once, in order,
// recorded in the table schema_steps. Safe when several instances start at once.
void migrate(Connection& connection);

}  // namespace tovani::postgres
