#include "features/catalog/data/catalog_rules.h"

#include "core/json/json_fields.h"

namespace kv::catalog_rules {

Json translations(const Json& value) {
    if (value.is_object()) return value;
    if (value.is_string()) return Json{{"en", value}};
    if (value.is_number() || value.is_boolean()) return Json{{"en", value.dump()}};
    return Json::object();
}

bool weighedFlag(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() == 1.0;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        return text == "1" || text == "true";
    }
    return false;
}

double taxRate(const Json& record) {
    return json::Fields(record, QStringLiteral("The product record")).number("tax_rate", kDefaultTaxRate);
}

}  // namespace kv::catalog_rules
