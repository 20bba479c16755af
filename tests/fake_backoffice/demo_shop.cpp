/*
 * Holds the fake back office's records in memory, grouped in named JSON collections, and finds,
 * adds, changes and removes them. The writing methods note what they touched in changes_, which
 * gathers up until clearChanges() empties it. New integer ids combine the highest one issued with
 * the highest one found in the collection. References and pointers to records lead into the
 * collection's own storage, so adding or removing a record there can invalidate them.
 */
#include "demo_shop.h"

#include <QUuid>

#include <algorithm>
#include <stdexcept>

namespace kv::fake {

const std::set<std::string>& DemoShop::collectionNames() {
    static const std::set<std::string> names{
        "users",
        "categories",
        "products",
        "customers",
        "units",
        "orders",
        "shifts",
        "quotes",
        "invoices",
        "suppliers",
        "purchase_orders",
        "cash_transactions",
        // Served only when a test installs them, to exercise the offline collection mechanism.
        "test_notes",
        "test_tickets",
    };
    return names;
}

DemoShop::DemoShop() : data(Json::object()) {
    for (const auto& name : collectionNames()) data[name] = Json::array();
    data["settings"] = Json::object();
}

Json& DemoShop::collection(const std::string& name) {
    // Checked before data[name], because operator[] would add an absent member.
    if (!collectionNames().contains(name)) throw std::out_of_range("the shop has no collection " + name);
    return data[name];
}

Json* DemoShop::find(const std::string& name, long long id) {
    return find(name, Json(id));
}

Json* DemoShop::find(const std::string& name, const Json& id) {
    for (auto& item : collection(name)) {
        // JSON equality respects type, so the text "7" does not find the record with id 7.
        if (item.is_object() && item.contains("id") && item["id"] == id) return &item;
    }
    return nullptr;
}

long long DemoShop::nextId(const std::string& name) {
    long long max = 0;
    if (auto it = issuedIds.find(name); it != issuedIds.end()) max = it->second;
    if (collectionNames().contains(name)) {
        // Only the records added since the last call are read: a shop taking thousands of orders
        // must not read them all for each new one.
        const Json& list = collection(name);
        const auto idOf = [](const Json& item) {
            return item.is_object() && item.contains("id") ? item["id"] : Json();
        };
        IdScan& scan = idScans_[name];
        // Starts over if the list has shrunk below the point reached, or if the record last read
        // there now has another id. Having read two records ending in 40, a list of one record
        // triggers it.
        if (scan.read > list.size() || (scan.read > 0 && idOf(list[scan.read - 1]) != scan.lastId)) scan = {};
        for (; scan.read < list.size(); ++scan.read) {
            const Json id = idOf(list[scan.read]);
            if (id.is_number_integer()) scan.highest = std::max(scan.highest, id.get<long long>());
        }
        scan.lastId = scan.read > 0 ? idOf(list[scan.read - 1]) : Json();
        max = std::max(max, scan.highest);
    }
    // Remembered at once, so a second call gives a higher id even if no record was inserted in
    // between.
    issuedIds[name] = max + 1;
    changes_.ids = true;
    return max + 1;
}

std::string DemoShop::newTextId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

Json& DemoShop::insert(const std::string& name, Json record) {
    Json& list = collection(name);
    // The id is read before the record is moved from.
    changes_.records.insert({name, record.value("id", Json()).dump()});
    list.push_back(std::move(record));
    return list.back();
}

Json* DemoShop::edit(const std::string& name, const Json& id) {
    Json* record = find(name, id);
    if (record) changes_.records.insert({name, (*record)["id"].dump()});
    return record;
}

bool DemoShop::remove(const std::string& name, const Json& id) {
    Json& list = collection(name);
    const auto it = std::find_if(list.begin(), list.end(), [&](const Json& item) {
        return item.is_object() && item.value("id", Json()) == id;
    });
    if (it == list.end()) return false;
    // Marked before erase, which invalidates the iterator.
    changes_.records.insert({name, (*it)["id"].dump()});
    list.erase(it);
    return true;
}

void DemoShop::storeFile(const std::string& location, File file) {
    files[location] = std::move(file);
    changes_.files.insert(location);
}

void DemoShop::keepReply(const std::string& key, KeptReply reply) {
    keptReplies[key] = std::move(reply);
    changes_.replies.insert(key);
}

DemoShop DemoShop::empty() {
    return {};
}

}  // namespace kv::fake
