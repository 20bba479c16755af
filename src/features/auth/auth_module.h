#pragma once

namespace kv {

class RegistryTable;

// The sign-in feature's services: the cached user list and signed-in user (25), the user repository
// (39) and the sign-in state machine (42).
void registerAuth(RegistryTable& table);

}  // namespace kv
