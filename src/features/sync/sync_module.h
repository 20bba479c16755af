#pragma once

namespace kv {

class RegistryTable;

// The catalogue pull and order push (35) and the selling screen's sync machine (37), which sends the
// offline queue through the application's QueueReplayer when one is registered.
void registerSync(RegistryTable& table);

}  // namespace kv
