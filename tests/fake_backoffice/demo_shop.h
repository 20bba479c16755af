#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

#include "core/json/json.h"

namespace kv::fake {

// The data the fake back office serves, as the server keeps it: one JSON object whose members are
// the collections ("users", "categories", "products", "customers", "settings", ...) in their wire
// form. Routes read and change it; tests put in exactly what they need.
struct DemoShop {
    Json data = Json::object();

    // The collection of that name, created empty (an array) on first use.
    Json& collection(const std::string& name);
    // The next free integer id of a collection (one above the largest "id" it holds).
    long long nextId(const std::string& name);
    // The element of a collection whose "id" equals id, or nullptr.
    Json* find(const std::string& name, long long id);

    // The terminal this shop knows: its record as stored on the terminal, token included.
    Json terminal = Json::object();

    // Files of the server's public storage (product and category pictures), by their location under
    // "storage/" (what a record's "image" holds); served to anyone at /storage/<location>.
    struct File {
        QByteArray bytes;
        QByteArray contentType;
    };
    std::map<std::string, File> files;

    static DemoShop empty();
    // A small shop with a trilingual catalogue, users of every role, customers and settings.
    static DemoShop demo();
};

}  // namespace kv::fake
