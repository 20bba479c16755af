#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

namespace db {
class SqliteConnection;
}

// One row of the inventory: a product without variants, or one variant of a product.
struct InventoryItem {
    std::int64_t productId = 0;             // the product's server id
    std::optional<std::int64_t> variantId;  // the variant's server id; none for a plain product
    QString name;                           // in the interface language
    QString sku;                            // the variant's, else the product's
    double price = 0;                       // the variant's, else the product's
    std::optional<double> stock;            // the variant's stock; none for a plain product
    std::optional<QString> attributes;      // "Size: L, Colour: Red"
    QString searchName;                     // lower-cased name, for the search
    QString searchSku;                      // lower-cased SKU

    bool operator==(const InventoryItem&) const = default;
};

enum class StockStatus { ok, low, out };

// Out at 0 or below, low above 0 up to 5 (both bounds inclusive), OK above 5 or without a stock.
StockStatus stockStatusOf(std::optional<double> stock);
// "OUT", "LOW", "OK"
QString stockStatusWord(StockStatus status);
// The stock as shown: one decimal when it has a fraction ("5.5"), none when whole ("-2"); "N/A"
// without a stock.
QString stockText(std::optional<double> stock);

// The attributes as shown: "Size: L, Colour: Red" in the stored order (an empty object gives an
// empty text); none without attributes. Worked out for the rows shown only.
std::optional<QString> attributesText(const InventoryItem& item);

// Every product and variant of the local catalogue in one statement, in table order (a product's
// variant rows after one another), names in `language` (that language, else "en", else the first);
// with a limit, only the first rows (the first page, shown while the rest is read).
std::vector<InventoryItem> readInventory(db::SqliteConnection& connection, const QString& language,
                                         std::optional<int> limit = std::nullopt);

enum class InventoryFilter { all, low, out };

// What the tab shows of the items: those that match the search (lower-cased text in the lower-cased
// name or SKU) and the filter, and the figures over exactly those.
struct InventoryView {
    std::vector<std::size_t> rows;  // indexes into the items
    int total = 0;
    int low = 0;
    int out = 0;
    double value = 0;  // stock x price over the rows that have a stock
};

InventoryView inventoryView(const std::vector<InventoryItem>& items, const QString& search,
                            InventoryFilter filter);

}  // namespace kv
