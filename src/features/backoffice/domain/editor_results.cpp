/*
 * Turns the results of the product, category, unit and user editors into JSON payloads. Texts in
 * several languages pass through languageTextsOf(), which drops blank ones, and become an object
 * keyed by language code. Optional fields go through the orNull() overloads, which keep the key
 * and write null, while the image, password and PIN keys appear only under their own conditions.
 */
#include "features/backoffice/domain/editor_results.h"

namespace kv {
namespace {

template <class T>
Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// An exact non-template overload wins over the template, so text is converted to a std::string
// here instead of being passed to Json as a QString.
Json orNull(const std::optional<QString>& value) {
    return value ? Json(value->toStdString()) : Json(nullptr);
}

// An amount goes as the JSON number it always went as.
Json orNull(const std::optional<Money>& value) {
    return value ? Json(value->toDouble()) : Json(nullptr);
}

}  // namespace

// The order is fixed as en, fr, ar, and textIn() depends on it for its fallback. Blanks around a
// text are trimmed, and a text of blanks alone gets no entry.
LanguageTexts languageTextsOf(const QString& english, const QString& french, const QString& arabic) {
    LanguageTexts texts;
    const std::pair<const char*, const QString*> fields[] = {
        {"en", &english}, {"fr", &french}, {"ar", &arabic}};
    for (const auto& [language, text] : fields) {
        const QString trimmed = text->trimmed();
        if (!trimmed.isEmpty()) texts.push_back({QString::fromLatin1(language), trimmed});
    }
    return texts;
}

Json toJson(const LanguageTexts& texts) {
    Json out = Json::object();
    // A language listed twice keeps its last text; an empty list gives an empty object, not null.
    for (const LanguageText& t : texts) out[t.language.toStdString()] = t.text.toStdString();
    return out;
}

QString textIn(const LanguageTexts& texts, const QString& language) {
    for (const LanguageText& t : texts) {
        if (t.language == language) return t.text;
    }
    // A language without a text falls back to the first entry: asking for "en" when only "fr" and
    // "ar" exist gives the French text.
    return texts.empty() ? QString() : texts.front().text;
}

Json productPayload(const ProductEditResult& r) {
    Json payload{
        {"name", toJson(r.name)},
        {"sku", r.sku.toStdString()},
        {"barcode", orNull(r.barcode)},
        {"description", r.description ? toJson(*r.description) : Json(nullptr)},
        {"category_id", orNull(r.categoryId)},
        {"type", r.type.toStdString()},
        {"price", r.price.toDouble()},
        {"price_ht", r.priceHt.toDouble()},
        {"price_ttc", r.price.toDouble()},  // the same number as "price": the price entered includes tax
        {"cost_ht", orNull(r.costHt)},
        {"cost_ttc", orNull(r.costTtc)},
        {"price_mode", r.priceMode.toStdString()},
        {"min_price", r.minPrice.toDouble()},
        {"wholesale_price", orNull(r.wholesalePrice)},
        {"tax_rate", r.taxRate},
        {"is_weighed", r.isWeighed},
        {"is_active", r.isActive},
        {"is_stockable", r.isStockable},
        {"is_for_sale", r.isForSale},
        {"is_raw_material", r.isRawMaterial},
        {"is_sold_in_pos", r.isSoldInPos},
        {"is_sold_on_web", r.isSoldOnWeb},
        {"is_invoiceable", r.isInvoiceable},
        {"brand", orNull(r.brand)},
        {"plu_code", orNull(r.pluCode)},
        {"barcode_format", r.barcodeFormat.toStdString()},
        {"sale_unit", r.saleUnit.toStdString()},
        {"purchase_unit", r.purchaseUnit.toStdString()},
        {"min_stock", orNull(r.minStock)},
        {"max_stock", orNull(r.maxStock)},
        {"reorder_point", orNull(r.reorderPoint)},
        {"reorder_qty", orNull(r.reorderQty)},
    };
    // The null is written only when the image was removed and no new one was chosen. Otherwise the
    // key is left out, so the payload says nothing about the image.
    if (r.imageRemoved && !r.imagePath) payload["image"] = nullptr;
    return payload;
}

Json categoryPayload(const CategoryEditResult& r) {
    return Json{{"name", toJson(r.name)}, {"parent_id", orNull(r.parentId)}, {"is_active", r.isActive}};
}

Json unitPayload(const UnitEditResult& r) {
    return Json{{"name", toJson(r.name)},
                {"code", r.code.toStdString()},
                {"base_unit_id", orNull(r.baseUnitId)},
                {"operator", orNull(r.op)},
                {"operator_value", orNull(r.operatorValue)},
                {"is_active", r.isActive}};
}

Json userPayload(const UserEditResult& r) {
    Json payload{
        {"name", r.name.toStdString()}, {"email", r.email.toStdString()}, {"role", r.role.toStdString()}};
    // An unset password or PIN is left out, not sent as null; one that is set but empty is still
    // written.
    if (r.password) payload["password"] = r.password->toStdString();
    if (r.pinCode) payload["pin_code"] = r.pinCode->toStdString();
    return payload;
}

}  // namespace kv
