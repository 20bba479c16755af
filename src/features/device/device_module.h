#pragma once

namespace kv {

class RegistryTable;

// The device feature's services: the stored terminal record (5 and 33), the printer and scale
// service (9), the request decorator with the terminal's credentials (40), and the wiring that puts
// that decorator, once, on the shared HTTP client.
void registerDevice(RegistryTable& table);

}  // namespace kv
