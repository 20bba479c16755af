#include "features/catalog/backoffice/inventory.h"

#include <cmath>

#include "core/database/connection.h"
#include "core/database/text.h"
#include "core/json/json.h"

namespace kv {

StockStatus stockStatusOf(std::optional<double> stock) {
    if (!stock) return StockStatus::ok;
    if (*stock <= 0) return StockStatus::out;
    if (*stock <= 5) return StockStatus::low;
    return StockStatus::ok;
}

QString stockStatusWord(StockStatus status) {
    switch (status) {
        case StockStatus::out:
            return QStringLiteral("OUT");
        case StockStatus::low:
            return QStringLiteral("LOW");
        case StockStatus::ok:
            break;
    }
    return QStringLiteral("OK");
}

QString stockText(std::optional<double> stock) {
    if (!stock) return QStringLiteral("N/A");
    if (*stock == std::floor(*stock)) return QString::number(*stock, 'f', 0);
    return QString::number(*stock, 'f', 1);
}

std::optional<QString> attributesText(const InventoryItem& item) {
    if (!item.attributes) return std::nullopt;
    const Json map = parseJsonOrDiscarded(db::toDb(*item.attributes));
    QStringList pairs;
    if (map.is_object()) {
        for (const auto& [key, value] : map.items())
            pairs << QString::fromStdString(key) + QStringLiteral(": ") +
                         (value.is_string() ? QString::fromStdString(value.get<std::string>())
                                            : QString::fromStdString(value.dump()));
    }
    return pairs.join(QStringLiteral(", "));
}

std::vector<InventoryItem> readInventory(db::SqliteConnection& connection, const QString& language,
                                         std::optional<int> limit) {
    // The name in the language, else English, else the first entry: worked out by SQLite's JSON
    // functions, so that the names are never parsed here row by row.
    static constexpr std::string_view sql =
        "SELECT p.\"remote_id\", v.\"remote_id\", "
        "COALESCE(json_extract(p.\"name\", '$.' || ?1), json_extract(p.\"name\", '$.en'), "
        "(SELECT \"value\" FROM json_each(p.\"name\") LIMIT 1), ''), "
        "COALESCE(v.\"sku\", p.\"sku\"), COALESCE(v.\"price\", p.\"price\"), v.\"stock_quantity\", "
        "v.\"attributes\" "
        "FROM \"products\" AS p LEFT JOIN \"product_variants\" AS v ON v.\"product_id\" = p.\"remote_id\" "
        "ORDER BY p.\"id\", v.\"id\" LIMIT ?2";
    const std::string lang = db::toDb(language);
    const std::vector<db::SqlValue> args{lang, static_cast<std::int64_t>(limit.value_or(-1))};
    std::vector<InventoryItem> items;
    connection.query(sql, args, [&](const db::RowReader& r) {
        InventoryItem item;
        item.productId = r.int64(0);
        if (!r.isNull(1)) item.variantId = r.int64(1);
        item.name = db::fromDb(std::string(r.text(2)));
        item.sku = db::fromDb(std::string(r.text(3)));
        item.price = r.isNull(4) ? 0 : r.real(4);
        if (item.variantId) item.stock = r.isNull(5) ? 0 : r.real(5);
        if (item.variantId && !r.isNull(6)) item.attributes = db::fromDb(std::string(r.text(6)));
        item.searchName = item.name.toLower();
        item.searchSku = item.sku.toLower();
        items.push_back(std::move(item));
    });
    return items;
}

InventoryView inventoryView(const std::vector<InventoryItem>& items, const QString& search,
                            InventoryFilter filter) {
    InventoryView view;
    view.rows.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const InventoryItem& item = items[i];
        if (!search.isEmpty() && !item.searchName.contains(search) && !item.searchSku.contains(search))
            continue;
        const StockStatus status = stockStatusOf(item.stock);
        if (filter == InventoryFilter::low && status != StockStatus::low) continue;
        if (filter == InventoryFilter::out && (status != StockStatus::out || !item.stock)) continue;
        view.rows.push_back(i);
        ++view.total;
        if (item.stock && status == StockStatus::low) ++view.low;
        if (item.stock && status == StockStatus::out) ++view.out;
        if (item.stock) view.value += *item.stock * item.price;
    }
    return view;
}

}  // namespace kv
