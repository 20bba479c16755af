#pragma once

#include <cstdint>

#include "features/pos/data/local/database/connection.h"

namespace kv::db {

// Brings a freshly opened file to the current schema: creates the tables of a new file, upgrades an
// older one step by step, and refuses a file written by a newer program. Runs in one transaction
// together with the final user_version, so a failure leaves the file at its old version.
void preparePosSchema(SqliteConnection& connection);

// The upgrade steps from `fromVersion` (1 to 4) to the current version, without the transaction.
void runUpgradeSteps(SqliteConnection& connection, std::int64_t fromVersion);

}  // namespace kv::db
