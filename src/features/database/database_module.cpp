#include "features/database/database_module.h"

#include "core/di/registry_table.h"
#include "features/database/pos_database.h"

namespace kv {

void registerDatabase(RegistryTable& t) {
    // 1 E  the local database; nothing is opened until its first statement
    t.eager<PosDatabase>(1, [] { return PosDatabase::createDefault(); });
}

}  // namespace kv
