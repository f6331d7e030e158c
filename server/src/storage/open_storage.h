#pragma once

#include <memory>

#include "app/options.h"
#include "storage/storage.h"

namespace tovani {

// The database the options name: PostgreSQL for a postgres:// address, else
// SQLite in the data directory.
std::unique_ptr<Storage> openStorage(const ServerOptions& options);

}  // namespace tovani
