#pragma once

namespace kv {

class RegistryTable;

// The units' writes on the offline queue.
void registerUnits(RegistryTable& table);

}  // namespace kv
