#pragma once

#include <cstdint>
#include <vector>

#include "core/database/schema.h"

namespace kv::db {

// The terminal's schema: the nine tables at the current version and the steps from versions 1 to 7.
const Schema& posSchema();

// The indexes of the till's lookups, added to any file that lacks them.
const std::vector<IndexSpec>& posIndexes();

// Brings a freshly opened file to the terminal's schema (see prepareSchema).
void preparePosSchema(SqliteConnection& connection);

// The upgrade steps from `fromVersion` (1 to 7) to the current version, without the transaction.
void runUpgradeSteps(SqliteConnection& connection, std::int64_t fromVersion);

}  // namespace kv::db
