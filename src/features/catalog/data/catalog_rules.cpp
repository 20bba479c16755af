/*
 * Turns JSON records and editor payloads into values for the local catalogue. The table
 * kProductDetails pairs each detail key with its kind, and productDetails, productDetailKeys and
 * productDetailsPatch all walk it, so a new row there reaches all three. Both JSON walkers pass
 * values through detailValue, whose null means "wrong kind": productDetails drops the key, while
 * the patch keeps the null so that a merge removes it.
 */
#include "features/catalog/data/catalog_rules.h"

#include "core/json/json_fields.h"

namespace kv::catalog_rules {

Json translations(const Json& value) {
    if (value.is_object()) return value;
    // The inner pair of a string and a value makes this an object, not an array: "Tea" becomes
    // {"en": "Tea"}.
    if (value.is_string()) return Json{{"en", value}};
    if (value.is_number() || value.is_boolean()) return Json{{"en", value.dump()}};
    return Json::object();
}

bool weighedFlag(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    // Compared as a double, so 1 and 1.0 both count as weighed, while 2 does not.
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

namespace {

enum class DetailKind { text, number, flag };

constexpr std::pair<const char*, DetailKind> kProductDetails[] = {
    {"type", DetailKind::text},
    {"price_mode", DetailKind::text},
    {"cost_ht", DetailKind::number},
    {"is_active", DetailKind::flag},
    {"is_stockable", DetailKind::flag},
    {"is_for_sale", DetailKind::flag},
    {"is_raw_material", DetailKind::flag},
    {"is_sold_in_pos", DetailKind::flag},
    {"is_sold_on_web", DetailKind::flag},
    {"is_invoiceable", DetailKind::flag},
    {"brand", DetailKind::text},
    {"plu_code", DetailKind::text},
    {"barcode_format", DetailKind::text},
    {"sale_unit", DetailKind::text},
    {"purchase_unit", DetailKind::text},
    {"min_stock", DetailKind::number},
    {"max_stock", DetailKind::number},
    {"reorder_point", DetailKind::number},
    {"reorder_qty", DetailKind::number},
};

// The value as the details keep it, or null when it is not of the key's kind.
Json detailValue(const Json& value, DetailKind kind) {
    switch (kind) {
        case DetailKind::text:
            // The limit counts bytes, so a two-byte UTF-8 letter uses up two of them.
            return value.is_string() && value.get_ref<const std::string&>().size() <= json::kTextLimit
                       ? value
                       : Json();
        case DetailKind::number:
            return value.is_number() ? Json(value.get<double>()) : Json();
        case DetailKind::flag:
            // An unrecognised text or number is still a flag: "no" or 2 is kept as false, not left
            // out.
            return value.is_boolean() || value.is_number() || value.is_string() ? Json(weighedFlag(value))
                                                                                : Json();
    }
    return nullptr;
}

}  // namespace

std::optional<Json> productDetails(const Json& record) {
    if (!record.is_object()) return std::nullopt;
    Json details = Json::object();
    for (const auto& [key, kind] : kProductDetails) {
        const auto it = record.find(key);
        if (it == record.end()) continue;
        Json value = detailValue(*it, kind);
        if (!value.is_null()) details[key] = std::move(value);
    }
    if (details.empty()) return std::nullopt;
    return details;
}

const std::vector<std::string_view>& productDetailKeys() {
    // Built once, on the first call; the views stay valid because they point at the table's string
    // literals.
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> all;
        for (const auto& [key, kind] : kProductDetails) all.emplace_back(key);
        return all;
    }();
    return keys;
}

std::optional<Json> productDetailsPatch(const Json& payload) {
    if (!payload.is_object()) return std::nullopt;
    Json patch = Json::object();
    for (const auto& [key, kind] : kProductDetails) {
        const auto it = payload.find(key);
        // A present key is written even when its value is null: {"brand": null, "min_stock": 5}
        // gives a null brand and 5.0.
        if (it != payload.end()) patch[key] = detailValue(*it, kind);
    }
    // A patch holding only nulls is not empty, so pure removals are still returned.
    if (patch.empty()) return std::nullopt;
    return patch;
}

}  // namespace kv::catalog_rules
