#include "features/catalog/backoffice/inventory.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/database/connection.h"
#include "core/database/text.h"
#include "core/i18n/app_translations.h"
#include "core/json/json.h"

namespace kv {

StockStatus stockStatusOf(std::optional<double> stock, std::optional<double> minimum) {
    if (!stock) return StockStatus::ok;
    if (*stock <= 0) return StockStatus::out;
    if (*stock <= minimum.value_or(kLowStockLevel)) return StockStatus::low;
    return StockStatus::ok;
}

QString stockStatusWord(StockStatus status) {
    switch (status) {
        case StockStatus::out:
            //% "OUT"
            return kv::tr("stock_alert_out");
        case StockStatus::low:
            //% "LOW"
            return kv::tr("stock_alert_low");
        case StockStatus::ok:
            break;
    }
    //% "OK"
    return kv::tr("stock_alert_ok");
}

QString stockText(std::optional<double> stock) {
    //% "N/A"
    if (!stock) return kv::tr("value_not_available");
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

std::string containsPattern(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return db::toDb(QLatin1Char('%') + escaped + QLatin1Char('%'));
}

namespace {

// The rows of the inventory, the name in the language (?1), else English, else the first entry: worked
// out by SQLite's JSON functions, so that the names are never parsed here row by row.
constexpr std::string_view kInventoryRows =
    "WITH \"items\" AS (SELECT p.\"id\" AS \"product_row\", v.\"id\" AS \"variant_row\", "
    "p.\"remote_id\" AS \"product\", v.\"remote_id\" AS \"variant\", p.\"name\" AS \"names\", "
    "COALESCE(json_extract(p.\"name\", '$.' || ?1), json_extract(p.\"name\", '$.en'), "
    "(SELECT \"value\" FROM json_each(p.\"name\") LIMIT 1), '') AS \"name\", "
    "COALESCE(v.\"sku\", p.\"sku\") AS \"sku\", COALESCE(v.\"price\", p.\"price\", 0) AS \"price\", "
    "CASE WHEN v.\"id\" IS NULL THEN NULL ELSE IFNULL(v.\"stock_quantity\", 0) END AS \"stock\", "
    "v.\"attributes\" AS \"attributes\", "
    "CASE WHEN json_type(p.\"details\", '$.min_stock') IN ('integer', 'real') AND "
    "json_extract(p.\"details\", '$.min_stock') > 0 THEN json_extract(p.\"details\", '$.min_stock') END "
    "AS \"minimum\" "
    "FROM \"products\" AS p LEFT JOIN \"product_variants\" AS v ON v.\"product_id\" = p.\"remote_id\") ";

// The rows that are low (stockStatusOf): above 0, up to the product's own minimum, else the usual level.
const std::string& lowRow() {
    static const std::string sql = "\"stock\" > 0 AND \"stock\" <= COALESCE(\"minimum\", " +
                                   std::to_string(static_cast<int>(kLowStockLevel)) + ")";
    return sql;
}

// The WHERE of the matching rows; the search's pattern is ?2, the products the rows may belong to ?5. A text written into the stored name map
// as it stands (no quote, backslash or control character) is first looked for in the whole map, which
// needs no JSON parsing and rules most rows out.
std::string inventoryWhere(const QString& search, InventoryFilter filter, bool among) {
    std::vector<std::string> terms;
    if (among) terms.emplace_back("\"product\" IN (SELECT \"value\" FROM json_each(?5))");
    if (!search.isEmpty()) {
        const bool plain = std::none_of(search.begin(), search.end(), [](QChar c) {
            return c == QLatin1Char('"') || c == QLatin1Char('\\') || c.unicode() < 0x20;
        });
        const std::string name = plain ? "(\"names\" LIKE ?2 ESCAPE '\\' AND \"name\" LIKE ?2 ESCAPE '\\')"
                                       : "\"name\" LIKE ?2 ESCAPE '\\'";
        terms.push_back("(\"sku\" LIKE ?2 ESCAPE '\\' OR " + name + ")");
    }
    if (filter == InventoryFilter::low) terms.push_back(lowRow());
    if (filter == InventoryFilter::out) terms.emplace_back("\"stock\" <= 0");
    std::string where;
    for (const std::string& term : terms) where += (where.empty() ? " WHERE " : " AND ") + term;
    return where;
}

}  // namespace

InventoryPage readInventoryPage(db::SqliteConnection& connection, const QString& language,
                                const QString& search, InventoryFilter filter, std::int64_t offset,
                                std::int64_t limit, const std::optional<std::vector<std::int64_t>>& among,
                                InventoryParts parts) {
    InventoryPage page;
    page.offset = std::max<std::int64_t>(offset, 0);
    const bool narrowed = among && !search.isEmpty();
    const std::string where = inventoryWhere(search, filter, narrowed);
    // ?1 the language, ?2 the pattern, ?3 and ?4 the page, ?5 the products (named by the narrowed
    // statement only; the others name ?4, so that the four they are given are all bound).
    std::vector<db::SqlValue> args{
        db::toDb(language), search.isEmpty() ? std::string() : containsPattern(search), limit, page.offset};
    if (narrowed) args.emplace_back(Json(*among).dump());
    const auto readItem = [](const db::RowReader& r) {
        InventoryItem item;
        item.productId = r.int64(0);
        if (!r.isNull(1)) item.variantId = r.int64(1);
        item.name = db::fromDb(std::string(r.text(2)));
        item.sku = db::fromDb(std::string(r.text(3)));
        item.price = r.real(4);
        if (item.variantId) item.stock = r.real(5);
        if (item.variantId && !r.isNull(6)) item.attributes = db::fromDb(std::string(r.text(6)));
        if (!r.isNull(7)) item.minimum = r.real(7);
        return item;
    };
    std::string rows(kInventoryRows);
    rows.append(
        "SELECT \"product\", \"variant\", \"name\", \"sku\", \"price\", \"stock\", \"attributes\", "
        "\"minimum\" FROM \"items\"");
    rows.append(where);
    rows.append(" ORDER BY \"product_row\", \"variant_row\"");
    if (narrowed && parts == InventoryParts::all) {
        // The rows of the products found are few: read once, the figures added up here.
        const std::int64_t end = limit < 0 ? std::numeric_limits<std::int64_t>::max() : page.offset + limit;
        connection.query(rows, args, [&](const db::RowReader& r) {
            const std::int64_t index = page.total++;
            if (!r.isNull(5)) {
                const double stock = r.real(5);
                const StockStatus status =
                    stockStatusOf(stock, r.isNull(7) ? std::nullopt : std::optional(r.real(7)));
                if (status == StockStatus::low) ++page.low;
                if (status == StockStatus::out) ++page.out;
                page.value += stock * r.real(4);
            }
            if (index >= page.offset && index < end) page.rows.push_back(readItem(r));
        });
        return page;
    }
    rows.append(" LIMIT ?3 OFFSET ?4");
    const auto readRows = [&] {
        connection.query(rows, args, [&](const db::RowReader& r) { page.rows.push_back(readItem(r)); });
    };
    if (parts == InventoryParts::rows) {
        // The page alone: the statement stops at its end, whatever the number of matching rows.
        page.counted = false;
        if (limit != 0) readRows();
        return page;
    }
    std::string figures(kInventoryRows);
    figures.append("SELECT COUNT(*), SUM(" + lowRow() +
                   "), SUM(\"stock\" <= 0), "
                   "TOTAL(\"stock\" * \"price\"), ?4 FROM \"items\"");
    figures.append(where);
    connection.query(figures, args, [&](const db::RowReader& r) {
        page.total = r.int64(0);
        page.low = r.isNull(1) ? 0 : r.int64(1);
        page.out = r.isNull(2) ? 0 : r.int64(2);
        page.value = r.real(3);
    });
    if (parts == InventoryParts::figures || limit == 0 || page.offset >= page.total) return page;
    readRows();
    return page;
}

}  // namespace kv
