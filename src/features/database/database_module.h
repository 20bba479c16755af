#pragma once

namespace kv {

class RegistryTable;

// The terminal's local database (1): one eager instance; nothing is opened until its first statement.
void registerDatabase(RegistryTable& table);

}  // namespace kv
