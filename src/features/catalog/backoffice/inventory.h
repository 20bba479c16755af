#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
    std::optional<double> minimum;          // the product's own minimum stock, when above 0

    bool operator==(const InventoryItem&) const = default;
};

enum class StockStatus { ok, low, out };

// Where stock turns low for a product without a minimum of its own.
inline constexpr double kLowStockLevel = 5;

// Out at 0 or below, low above 0 up to the product's own minimum, else up to kLowStockLevel (both
// bounds inclusive), OK above it or without a stock.
StockStatus stockStatusOf(std::optional<double> stock, std::optional<double> minimum = std::nullopt);
// "OUT", "LOW", "OK", in the shop's language
QString stockStatusWord(StockStatus status);
// The stock as shown: one decimal when it has a fraction ("5.5"), none when whole ("-2"); "N/A" (in the
// shop's language) without a stock.
QString stockText(std::optional<double> stock);

// The attributes as shown: "Size: L, Colour: Red" in the stored order (an empty object gives an
// empty text); none without attributes. Worked out for the rows shown only.
std::optional<QString> attributesText(const InventoryItem& item);

// The LIKE pattern (with "\" as its escape) that finds a text anywhere, taken literally: "%" and
// "_" in it are plain characters.
std::string containsPattern(const QString& text);

enum class InventoryFilter { all, low, out };

// One page of what the tab shows: the rows (a product without variants, or each variant of a
// product, in table order) that match the search and the filter, and the figures over every row
// that matches, not only the page.
struct InventoryPage {
    std::vector<InventoryItem> rows;
    std::int64_t offset = 0;
    std::int64_t total = 0;  // the rows that match
    std::int64_t low = 0;
    std::int64_t out = 0;
    double value = 0;     // stock x price over the matching rows that have a stock
    bool counted = true;  // whether the four figures above were read (see InventoryParts)

    bool operator==(const InventoryPage&) const = default;
};

// What a read gives: the page's rows and the figures, or only the rows (the figures, which go over
// every matching row, read apart so that the page shows first).
enum class InventoryParts { all, rows, figures };

// Read in SQL on the caller's connection (a worker's): names in `language` (that language, else
// "en", else the first), the minimum from the product's details; the search text is looked for literally in the name or the SKU, ignoring
// the case of ASCII letters. A negative limit reads every matching row. With a search, `among` (the
// catalogue's product search hits for the text: server ids) narrows the rows read to those products.
// Rows alone stop at the page's end; their page's `counted` is false. Narrowed, all the parts at
// once read every row of those products in one pass.
InventoryPage readInventoryPage(db::SqliteConnection& connection, const QString& language,
                                const QString& search, InventoryFilter filter, std::int64_t offset,
                                std::int64_t limit,
                                const std::optional<std::vector<std::int64_t>>& among = std::nullopt,
                                InventoryParts parts = InventoryParts::all);

}  // namespace kv
