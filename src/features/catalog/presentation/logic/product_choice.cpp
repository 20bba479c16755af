#include "features/catalog/presentation/logic/product_choice.h"

#include <QStringList>

namespace kv::product_choice {

namespace {

QString englishName(const Product& product, const QString& fallback) {
    const Json& names = product.name;
    if (names.is_object()) {
        const auto it = names.find("en");
        if (it != names.end() && it->is_string()) return QString::fromStdString(it->get<std::string>());
    }
    return fallback;
}

QString valueText(const Json& value) {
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
    return englishName(product, QStringLiteral("Select Option"));
}

QString weightDialogTitle(const Product& product) {
    return englishName(product, QStringLiteral("Product"));
}

QString variantTitle(const ProductVariant& variant, std::size_t position) {
    QStringList parts;
    if (variant.attributes && variant.attributes->is_object()) {
        for (auto it = variant.attributes->begin(); it != variant.attributes->end(); ++it)
            parts << QString::fromStdString(it.key()) + QStringLiteral(": ") + valueText(it.value());
    }
    if (parts.isEmpty()) return QStringLiteral("Variant %1").arg(position);
    return parts.join(QStringLiteral(" | "));
}

QString variantSubtitle(const ProductVariant& variant) {
    return QStringLiteral("SKU: ") + variant.sku;
}

}  // namespace kv::product_choice
