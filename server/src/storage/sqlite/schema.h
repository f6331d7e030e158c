#pragma once

#include "storage/sqlite/connection.h"

namespace tovani::sqlite {

// Brings the database up to the newest schema; each step runs once, in order,
// recorded in PRAGMA user_version.
void migrate(Connection& connection);

}  // namespace tovani::sqlite
