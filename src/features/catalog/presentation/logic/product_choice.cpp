/*
 * Decides what a tap on a product leads to and writes the texts of the variant and weight dialogs.
 * The functions keep no state; both dialog titles go through englishName, and variantTitle writes
 * its attribute values through valueText.
 */
#include "features/catalog/presentation/logic/product_choice.h"
#include "core/i18n/app_translations.h"

#include <QStringList>

namespace kv::product_choice {

namespace {

QString englishName(const Product& product, const QString& fallback) {
    const Json& names = product.name;
    if (names.is_object()) {
        const auto it = names.find("en");
        // The type is tested first because get would throw on a value that isn't a string; such a
        // name gives the fallback.
        if (it != names.end() && it->is_string()) return QString::fromStdString(it->get<std::string>());
    }
    return fallback;
}

QString valueText(const Json& value) {
    // dump() would keep the JSON quotes around a string, so strings are taken out directly; a
    // number 42 becomes "42".
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

}  // namespace

TapAction tapActionFor(const Product& product) {
    if (!product.variants.empty()) return TapAction::chooseVariant;
    if (product.isWeighed) return TapAction::askWeight;
    return TapAction::addOne;
}

QString variantDialogTitle(const Product& product) {
    //% "Select Option"
    return englishName(product, kv::tr("select_option"));
}

QString weightDialogTitle(const Product& product) {
    return englishName(product, kv::tr("field_product"));
}

QString variantTitle(const ProductVariant& variant, std::size_t position) {
    QStringList parts;
    // Absent attributes, a value that isn't an object and an empty object all leave the parts
    // empty, which leads to the numbered title.
    if (variant.attributes && variant.attributes->is_object()) {
        for (auto it = variant.attributes->begin(); it != variant.attributes->end(); ++it)
            parts << QString::fromStdString(it.key()) + QStringLiteral(": ") + valueText(it.value());
    }
    //% "Variant %1"
    if (parts.isEmpty()) return kv::tr("variant_number").arg(position);
    return parts.join(QStringLiteral(" | "));
}

QString variantSubtitle(const ProductVariant& variant) {
    //% "SKU: %1"
    return kv::tr("sku_value").arg(variant.sku);
}

}  // namespace kv::product_choice
