#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "core/json/json.h"

namespace kv::fake {

// The data the fake back office serves, as the server keeps it: one JSON object whose members are
// the collections ("users", "categories", "products", "customers", "units", "orders", "shifts",
// "quotes", "purchase_orders", "suppliers", ...) in their wire form, and "settings". Routes read and
// change it; tests put in exactly what they need.
//
// Every member exists from the start and none is ever added: `data` keeps its members in one
// vector, so adding one would copy every collection and leave the records a route is holding
// behind. collection() refuses a name the shop does not have.
struct DemoShop {
    DemoShop();

    Json data;

    // The collection of that name; throws std::out_of_range for a name the shop does not have.
    Json& collection(const std::string& name);
    // The element of a collection whose "id" equals id, or nullptr.
    Json* find(const std::string& name, long long id);
    Json* find(const std::string& name, const Json& id);

    // A new integer id for a collection (or for any other numbered thing, by name): above every id
    // the collection holds and every id given out before, so a deleted record's id never comes back.
    long long nextId(const std::string& name);
    // A new text id (a random UUID).
    static std::string newTextId();

    // Writes. Each one marks what it changed, so that a shop kept in a file saves exactly that.
    // Adds a record at the end of a collection and gives it.
    Json& insert(const std::string& name, Json record);
    // The record to change (nullptr when there is none); it is marked as changed.
    Json* edit(const std::string& name, const Json& id);
    // Removes the record; false when there was none.
    bool remove(const std::string& name, const Json& id);

    // The terminal this shop knows: its record as stored on the terminal, token included.
    Json terminal = Json::object();

    // Files of the server's public storage (product and category pictures), by their location under
    // "storage/" (what a record's "image" holds); served to anyone at /storage/<location>.
    struct File {
        QByteArray bytes;
        QByteArray contentType;
    };
    std::map<std::string, File> files;
    // Keeps an uploaded file (marked as changed, unlike files put in `files` directly).
    void storeFile(const std::string& location, File file);

    // The reply given to a write that carried a client request id ("Idempotency-Key"), so that the
    // same request sent again gets it again and changes nothing.
    struct KeptReply {
        std::string method;
        std::string path;
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        // What the write sent (requestFingerprint): the same key with another body is refused.
        // Empty where it is not known (a reply kept before this was kept): not compared.
        std::string request;
    };
    std::map<std::string, KeptReply> keptReplies;
    void keepReply(const std::string& key, KeptReply reply);

    // What changed since the last clearChanges(): records by (collection, id as JSON text), whether
    // each still exists then being looked up; uploaded files; kept replies; issued ids.
    struct Changes {
        std::set<std::pair<std::string, std::string>> records;
        std::set<std::string> files;
        std::set<std::string> replies;
        bool ids = false;
        bool empty() const { return records.empty() && files.empty() && replies.empty() && !ids; }
    };
    const Changes& changes() const { return changes_; }
    void clearChanges() { changes_ = {}; }

    // The highest id given out per name (see nextId).
    std::map<std::string, long long> issuedIds;

    static DemoShop empty();
    // A small shop with a trilingual catalogue, users of every role, customers, settings, units,
    // suppliers, a quote, invoices and purchase orders in every status.
    static DemoShop demo();

    // The collections every shop has.
    static const std::set<std::string>& collectionNames();

private:
    Changes changes_;
    // How far nextId has read each collection: the records it read, the highest id among them and
    // the id of the last one (a collection changed before that point is read again from the start).
    struct IdScan {
        std::size_t read = 0;
        long long highest = 0;
        Json lastId;
    };
    std::map<std::string, IdScan> idScans_;
};

}  // namespace kv::fake
