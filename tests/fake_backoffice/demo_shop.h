#pragma once

#include <QString>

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

    static DemoShop empty();
    // A small shop with a trilingual catalogue, users of every role, customers and settings.
    static DemoShop demo();
};

}  // namespace kv::fake
