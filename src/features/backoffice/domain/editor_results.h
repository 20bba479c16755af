#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/json/json.h"
#include "core/money/money.h"

namespace kv {

// Names in several languages as the editors answer them: only the languages filled in, each text
// trimmed, in the order "en", "fr", "ar".
struct LanguageText {
    QString language;  // "en", "fr", "ar"
    QString text;
    bool operator==(const LanguageText&) const = default;
};
using LanguageTexts = std::vector<LanguageText>;

// The languages' texts from three fields (empty fields left out, the others trimmed).
LanguageTexts languageTextsOf(const QString& english, const QString& french, const QString& arabic);
Json toJson(const LanguageTexts& texts);
// The text in `language`, else the first one given; empty when there is none.
QString textIn(const LanguageTexts& texts, const QString& language);

// What the back office's editors answer. An editor only collects and validates; the screen that
// opened it sends the result (the payloads below) and reports how that went.

struct ProductEditResult {
    QString sku;
    std::optional<QString> barcode;
    LanguageTexts name;
    std::optional<LanguageTexts> description;
    std::optional<std::int64_t> categoryId;
    Money price;  // selling price including tax
    Money priceHt;
    // The cost; none when its field was left empty (an edit then keeps the stored cost).
    std::optional<Money> costHt = Money();
    std::optional<Money> costTtc = Money();
    Money minPrice;
    std::optional<Money> wholesalePrice;
    double taxRate = 20;  // percent
    bool isWeighed = false;
    bool isActive = true;
    bool isStockable = true;
    bool isForSale = true;
    bool isRawMaterial = false;
    bool isSoldInPos = true;
    bool isSoldOnWeb = false;
    bool isInvoiceable = true;
    QString type = QStringLiteral("standard");
    std::optional<QString> imagePath;  // a picture chosen in the editor
    // The stored picture was removed (and no other chosen): the product keeps none.
    bool imageRemoved = false;
    QString priceMode = QStringLiteral("ttc");        // the price typed: "ttc" (with tax) or "ht"
    std::optional<QString> brand;                     // none when empty
    std::optional<QString> pluCode;                   // the scale's code; none when empty
    QString barcodeFormat = QStringLiteral("ean13");  // of the scale's labels: "ean13" or "code128"
    QString saleUnit = QStringLiteral("pcs");         // unit codes: "pcs", "kg", "g", ...
    QString purchaseUnit = QStringLiteral("pcs");
    // Stock levels; none when their field was left empty.
    std::optional<double> minStock = 0.0;
    std::optional<double> maxStock = 0.0;
    std::optional<double> reorderPoint = 5.0;
    std::optional<double> reorderQty = 10.0;

    bool operator==(const ProductEditResult&) const = default;
};

struct CategoryEditResult {
    LanguageTexts name;
    std::optional<std::int64_t> parentId;
    bool isActive = true;
    std::optional<QString> imagePath;

    bool operator==(const CategoryEditResult&) const = default;
};

struct UnitEditResult {
    LanguageTexts name;
    QString code;
    std::optional<std::int64_t> baseUnitId;
    std::optional<QString> op;  // "*" or "/"
    std::optional<double> operatorValue;
    bool isActive = true;

    bool operator==(const UnitEditResult&) const = default;
};

struct UserEditResult {
    QString name;
    QString email;
    std::optional<QString> password;
    std::optional<QString> pinCode;
    QString role;  // "cashier", "waiter", "branch_manager" or "branch_admin"

    bool operator==(const UserEditResult&) const = default;
};

// The payloads the panel sends for each result: every key in its order, a missing optional value
// as null (never left out), except the staff payload, which carries "password" and "pin_code" only
// when the result has them, and the product payload, which carries "image" (null) only when the
// stored picture was removed.
Json productPayload(const ProductEditResult& result);
Json categoryPayload(const CategoryEditResult& result);
Json unitPayload(const UnitEditResult& result);
Json userPayload(const UserEditResult& result);

}  // namespace kv
