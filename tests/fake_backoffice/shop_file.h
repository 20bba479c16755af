#pragma once

#include <QString>

#include <optional>

#include "core/database/connection.h"
#include "demo_shop.h"

namespace kv::fake {

// A shop kept in an SQLite file, so that the demo back office remembers what it was sent (orders,
// shifts and cash movements, every collection, uploaded pictures, the replies kept for request ids
// and the ids it gave out) across restarts. One row per record, in the order of its collection; each
// save writes only what changed, in one transaction. The tests' fake keeps its shop in memory.
class ShopFile {
public:
    explicit ShopFile(const QString& path);

    // The shop the file holds; nothing when the file holds none yet.
    std::optional<DemoShop> load();
    // Writes a whole shop into the file (a new file's first content) and clears the shop's changes.
    void saveAll(DemoShop& shop);
    // Writes what changed in the shop since its last save, then clears the shop's changes. Nothing is
    // written (and the changes stay) when a statement fails: the error is thrown.
    void save(DemoShop& shop);

    // The orders the file holds, oldest first (for a reader beside a running back office).
    Json orders();

private:
    void putRecord(const std::string& collection, const Json& record);
    void putValues(const DemoShop& shop);
    void putFile(const std::string& location, const DemoShop::File& file);
    void putReply(const std::string& key, const DemoShop::KeptReply& reply);

    db::SqliteConnection db_;
};

}  // namespace kv::fake
