#include "demo_shop.h"

namespace kv::fake {

Json& DemoShop::collection(const std::string& name) {
    if (!data.contains(name)) data[name] = Json::array();
    return data[name];
}

long long DemoShop::nextId(const std::string& name) {
    long long max = 0;
    for (const auto& item : collection(name)) {
        if (item.contains("id") && item["id"].is_number_integer())
            max = std::max(max, item["id"].get<long long>());
    }
    return max + 1;
}

Json* DemoShop::find(const std::string& name, long long id) {
    for (auto& item : collection(name)) {
        if (item.contains("id") && item["id"].is_number_integer() && item["id"].get<long long>() == id)
            return &item;
    }
    return nullptr;
}

DemoShop DemoShop::empty() {
    return {};
}

}  // namespace kv::fake
