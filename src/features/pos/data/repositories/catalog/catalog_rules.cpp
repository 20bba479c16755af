/*
 * Turns loosely typed fields of a catalogue record into fixed forms: a translation map, a yes/no
 * flag and a tax rate.
 */
#include "features/pos/data/repositories/catalog/catalog_rules.h"

#include <QString>

#include "core/errors/exceptions.h"

namespace kv::catalog_rules {

Json translations(const Json& value) {
    if (value.is_object()) return value;
    if (value.is_string()) return Json{{"en", value}};
    // A bare 7 becomes {"en":"7"}: the number is kept as text.
    if (value.is_number() || value.is_boolean()) return Json{{"en", value.dump()}};
    return Json::object();
}

bool weighedFlag(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    // 1 and 1.0 count as weighed, 2 does not.
    if (value.is_number()) return value.get<double>() == 1.0;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        return text == "1" || text == "true";
    }
    return false;
}

double taxRate(const Json& record) {
    const auto it = record.find("tax_rate");
    // A missing or null rate takes the default, while a text such as "15" throws below.
    if (it == record.end() || it->is_null()) return kDefaultTaxRate;
    if (!it->is_number()) {
        throw Exception(
            QStringLiteral("\"tax_rate\" must be a number, not %1").arg(QString::fromStdString(it->dump())));
    }
    return it->get<double>();
}

}  // namespace kv::catalog_rules
