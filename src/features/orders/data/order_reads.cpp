#include "features/orders/data/order_reads.h"

#include <QRegularExpression>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/database/database_error.h"
#include "core/database/table.h"
#include "core/database/text.h"
#include "core/money/money.h"
#include "features/database/order_tables.h"
#include "features/orders/data/local_times.h"
#include "features/orders/data/order_repository_impl.h"

namespace kv::order_reads {

namespace {
// How many of the newest orders a search reads first, by the time index, before it turns to the
// search index (or, for a text of one or two characters, reads them all).
constexpr std::int64_t kRecentSearchRows = 3000;
}  // namespace

namespace {

// The lines of the orders `orders` selects, in one statement: its condition (and, for a limited
// read, its order and limit) as a subquery; each order's lines in the order they were written.
db::Query linesOf(const db::Query& orders) {
    std::string ids = "SELECT \"id\" FROM \"orders\"";
    if (!orders.where.empty()) ids += " WHERE " + orders.where;
    db::Query lines;
    lines.args = orders.args;
    if (orders.limit) {
        if (!orders.orderBy.empty()) ids += " ORDER BY " + orders.orderBy;
        ids += " LIMIT ?";
        lines.args.emplace_back(*orders.limit);
        if (orders.offset) {
            ids += " OFFSET ?";
            lines.args.emplace_back(*orders.offset);
        }
    }
    lines.where = "\"order_id\" IN (" + ids + ")";
    // By order, then as written: the order index gives them so, without a sort or a scan of all lines.
    lines.orderedBy("\"order_id\", \"id\"");
    return lines;
}

// Sets on the lines of the refund `refundId` of the stored order `originalId` what each paid back
// where that is not its unit price times its quantity (OrderItem::paidBack): its share of the line
// it gives back, as the refund worked it out (refundLineAmounts) from that order and the completed
// refunds of it stored before this one. Inside the caller's transaction.
void notePaidBack(db::SqliteConnection& connection, std::int64_t refundId, std::int64_t originalId,
                  std::vector<OrderItem>& refundLines) {
    db::Table<db::OrderItems> items(connection);
    Order original;
    for (const auto& item :
         items.select(db::Query::filter("\"order_id\" = ?", originalId).orderedBy("\"id\"")))
        original.items.push_back(OrderRepositoryImpl::toDomain(item));
    if (original.items.empty()) return;
    OrderStanding before;
    before.returned.assign(original.items.size(), 0.0);
    auto earlier = db::Query::filter(
        R"("order_id" IN (SELECT "id" FROM "orders" WHERE "refund_of" = ? AND "status" IN (?, ?) AND "id" < ?))",
        originalId, Order::kPending, Order::kSynced, refundId);
    std::vector<OrderItem> given;
    for (const auto& item : items.select(earlier.orderedBy("\"order_id\", \"id\"")))
        given.push_back(OrderRepositoryImpl::toDomain(item));
    addReturns(original.items, before.returned, given);
    const std::vector<Money> paid = refundLineAmounts(original, before, refundLines);
    for (std::size_t i = 0; i < refundLines.size() && i < paid.size(); ++i) {
        if (refundLines[i].amount() != paid[i]) refundLines[i].paidBack = paid[i];
    }
}

// The orders `query` selects, with their lines, both read in one transaction so that another
// connection's write between the two statements cannot split an order from its lines. A refund's
// lines say what each paid back (notePaidBack).
std::vector<Order> ordersWithItems(db::SqliteConnection& connection, const db::Query& query) {
    db::Transaction tx(connection);
    const std::vector<db::Order> rows = db::Table<db::Orders>(connection).select(query);
    std::unordered_map<std::int64_t, std::vector<OrderItem>> lines;
    if (!rows.empty()) {
        for (const auto& item : db::Table<db::OrderItems>(connection).select(linesOf(query)))
            lines[item.orderId].push_back(OrderRepositoryImpl::toDomain(item));
        for (const auto& row : rows) {
            const auto refunded = lines.find(row.id);
            if (row.refundOf && refunded != lines.end())
                notePaidBack(connection, row.id, *row.refundOf, refunded->second);
        }
    }
    tx.commit();

    std::vector<Order> orders;
    orders.reserve(rows.size());
    for (const auto& row : rows) {
        auto it = lines.find(row.id);
        orders.push_back(OrderRepositoryImpl::toDomain(
            row, it == lines.end() ? std::vector<OrderItem>{} : std::move(it->second)));
    }
    return orders;
}

// How much of an order its completed refunds gave back: 0 nothing, 1 some of it, 2 all of it (every
// line it has, or the order itself when it has none). A line is given back by the refund lines of
// the same product, variant and unit price in cents, as the order store settles refunds
// (order_standing.h). Only an order that has a refund costs more than one entry of the "refund_of"
// index.
constexpr std::string_view kRefundProgress = R"sql(CASE
  WHEN NOT EXISTS (SELECT 1 FROM "orders" r WHERE r."refund_of" = o."id" AND r."status" IN (0, 1)) THEN 0
  WHEN NOT EXISTS (SELECT 1 FROM "order_items" i WHERE i."order_id" = o."id") THEN 2
  WHEN EXISTS (
    SELECT 1 FROM "order_items" i WHERE i."order_id" = o."id"
    GROUP BY i."product_id", i."variant_id", round(i."price" * 100)
    HAVING TOTAL(i."quantity") > 0.000001 + (
      SELECT -TOTAL(g."quantity") FROM "orders" r JOIN "order_items" g ON g."order_id" = r."id"
      WHERE r."refund_of" = o."id" AND r."status" IN (0, 1) AND g."quantity" < 0
        AND g."product_id" = i."product_id" AND g."variant_id" IS i."variant_id"
        AND round(g."price" * 100) = round(i."price" * 100))) THEN 1
  ELSE 2 END)sql";

// The column after the history row's own: what historyPage adds.
constexpr int kFirstNamesColumn = 15;

// The columns of a history row, in the order SummaryMaker reads them; `more` is added after them.
std::string summaryColumns(std::string_view more) {
    std::string sql =
        "SELECT o.\"id\", o.\"uuid\", o.\"reference\", o.\"created_at\", o.\"total\", o.\"status\", "
        "o.\"payment_method\", o.\"customer_id\", c.\"name\", "
        "CASE WHEN json_valid(o.\"payment_details\") THEN o.\"payment_details\" ->> '$.cashier' END, "
        "o.\"refund_of\", ";
    sql.append(kRefundProgress);
    sql.append(
        ", (SELECT count(*) FROM \"order_items\" i WHERE i.\"order_id\" = o.\"id\"), "
        "EXISTS (SELECT 1 FROM \"orders\" e WHERE e.\"edit_of\" = o.\"id\" AND e.\"status\" IN (0, 1)), "
        "CASE WHEN o.\"edit_of\" IS NOT NULL THEN ");
    sql.append(db::takingsSql("total", "o"));
    sql.append(" END");
    sql.append(more);
    sql.append(" FROM \"orders\" o LEFT JOIN \"customers\" c ON c.\"id\" = o.\"customer_id\" ");
    return sql;
}

// The history's rows, made from the statement's rows. A read makes thousands of them: the local
// times come from LocalTimes, and a text that repeats from row to row (a payment method, a cashier,
// a customer's name) is made once and shared by the rows that hold it.
class SummaryMaker {
public:
    OrderSummary operator()(const db::RowReader& r) {
        OrderSummary row;
        row.id = r.int64(0);
        row.uuid = db::fromDb(r.text(1));
        if (!r.isNull(2)) row.reference = db::fromDb(r.text(2));
        row.createdAt = times_.at(r.int64(3));
        row.total = Money::fromDouble(r.real(4));
        row.status = static_cast<int>(r.int64(5));
        row.paymentMethod = repeated(r.text(6));
        if (!r.isNull(7)) row.customerId = r.int64(7);
        if (!r.isNull(8)) row.customerName = repeated(r.text(8));
        if (!r.isNull(9)) row.cashier = repeated(r.text(9));
        if (!r.isNull(10)) row.refundOf = r.int64(10);
        row.refunded = r.int64(11) == 2;
        row.partlyRefunded = r.int64(11) == 1;
        row.lineCount = static_cast<int>(r.int64(12));
        row.edited = r.int64(13) != 0;
        if (!r.isNull(14)) row.editDifference = Money::fromDouble(r.real(14));
        return row;
    }

private:
    // At most this many texts are kept (a read over many customers makes the others as it goes).
    static constexpr std::size_t kKeptTexts = 1024;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    QString repeated(std::string_view text) {
        if (const auto it = texts_.find(text); it != texts_.end()) return it->second;
        QString made = db::fromDb(text);
        if (texts_.size() < kKeptTexts) texts_.emplace(std::string(text), made);
        return made;
    }

    LocalTimes times_;
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts_;
};

// The history's rows of the completed orders that `tail` (more of the condition, the order, a limit)
// selects, in one statement. The rows come newest first from the time index without a sort: the
// status is only checked on the rows it gives ("+o.status": else SQLite would take the status index
// and sort every row of the two statuses). The customer is a primary-key lookup, the refund and edit
// marks one entry of the "refund_of" and "edit_of" indexes (the lines of an order that has refunds are
// compared with theirs), the line count a count on the lines' order index; the cashier comes
// out of the stored payment details in SQL, and a stored text that is not JSON gives none rather than
// failing the read.
std::vector<OrderSummary> summaries(db::SqliteConnection& connection, std::string_view tail,
                                    std::vector<db::SqlValue> args) {
    std::vector<db::SqlValue> all{std::int64_t{Order::kPending}, std::int64_t{Order::kSynced}};
    all.insert(all.end(), std::make_move_iterator(args.begin()), std::make_move_iterator(args.end()));
    std::string sql = summaryColumns("");
    sql.append("WHERE +o.\"status\" IN (?, ?)");
    sql.append(tail);

    std::vector<OrderSummary> rows;
    SummaryMaker make;
    connection.query(sql, all, [&](const db::RowReader& r) { rows.push_back(make(r)); });
    return rows;
}

}  // namespace

std::vector<OrderSummary> latestSummaries(db::SqliteConnection& connection, int limit) {
    return summaries(connection, " ORDER BY o.\"created_at\" DESC, o.\"id\" DESC LIMIT ?",
                     {std::int64_t{limit}});
}

namespace {

// Every character whose case fold is the same as another's, by that fold: "é" gives "éÉ", "k" gives
// "kKK" (the Kelvin sign), "σ" gives "σςΣ". Made once, from the character tables Qt carries.
const std::unordered_map<char32_t, std::u32string>& sameFolds() {
    static const std::unordered_map<char32_t, std::u32string> table = [] {
        std::unordered_map<char32_t, std::u32string> shared;
        // Every cased character lies in the first two planes; a fold is its own fold.
        for (char32_t c = 0; c < 0x20000; ++c) {
            const char32_t fold = QChar::isSurrogate(c) ? c : QChar::toCaseFolded(c);
            if (fold == c) continue;
            std::u32string& members = shared[fold];
            if (members.empty()) members.push_back(fold);
            members.push_back(c);
        }
        return shared;
    }();
    return table;
}

void appendUtf8(std::string& out, char32_t c) {
    const QString one = QString::fromUcs4(&c, 1);
    out += one.toStdString();
}

// The search text as a GLOB pattern that finds it anywhere in a text, case folded: each character
// with case stands for every character of the same fold ("[éÉ]"), so "É" finds "é" and "e" does not;
// GLOB's own "*", "?" and "[" typed are themselves ("[*]"), never wildcards. The columns are
// compared as stored, with no function around them, so the statements keep their plans.
std::string foldedPattern(const QString& text) {
    std::string pattern = "*";
    for (const char32_t c : text.toUcs4()) {
        const auto& folds = sameFolds();
        if (const auto it = folds.find(QChar::toCaseFolded(c)); it != folds.end()) {
            pattern += '[';
            for (const char32_t member : it->second) appendUtf8(pattern, member);
            pattern += ']';
        } else if (c == U'*' || c == U'?' || c == U'[') {
            pattern += '[';
            pattern += static_cast<char>(c);
            pattern += ']';
        } else {
            appendUtf8(pattern, c);
        }
    }
    return pattern + "*";
}

// The search's condition on the orders (alias-free, so it serves the inner select), and its values:
// the reference, the customers whose name holds the text (found once), the payment method; "#" and
// the local id of an order without a reference when the text can be part of one; the amount when the
// text is one. Texts are compared case folded (foldedPattern), as matchesHistorySearch compares them.
std::string searchCondition(const QString& text, std::vector<db::SqlValue>& args) {
    const std::string pattern = foldedPattern(text);
    std::string where =
        "(\"reference\" GLOB ? OR \"customer_id\" IN (SELECT \"id\" FROM \"customers\" WHERE \"name\" GLOB "
        "?) "
        "OR \"payment_method\" GLOB ?";
    args.insert(args.end(), {pattern, pattern, pattern});
    static const QRegularExpression number(QStringLiteral("^#?[0-9]*$"));
    if (number.match(text).hasMatch()) {
        where += " OR ((\"reference\" IS NULL OR \"reference\" = '') AND ('#' || \"id\") GLOB ?)";
        args.emplace_back(pattern);
    }
    if (const auto amount = searchedAmount(text)) {
        where += " OR \"total\" BETWEEN ? AND ?";
        args.emplace_back(*amount - 0.005);
        args.emplace_back(*amount + 0.005);
    }
    return where + ")";
}

// The search text as a phrase of the search index, its quotes doubled: a text of three characters
// or more (the index holds trigrams); none for a shorter one.
std::optional<std::string> searchPhrase(const QString& text) {
    if (text.toUcs4().size() < 3) return std::nullopt;
    QString phrase = text;
    phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return (QLatin1Char('"') + phrase + QLatin1Char('"')).toStdString();
}

}  // namespace

void ensureSearchIndex(db::SqliteConnection& connection) {
    const auto made = [&] {
        bool present = false;
        connection.query(
            "SELECT 1 FROM \"sqlite_schema\" WHERE \"type\" = 'table' AND \"name\" = 'order_search'", {},
            [&](const db::RowReader&) { present = true; });
        return present;
    };
    if (made()) return;
    // The number of the order a trigger's row (`new`, `old`) or a select's row names.
    const auto numberOf = [](const std::string& row) {
        return "coalesce(nullif(" + row + ".\"reference\", ''), '#' || " + row + ".\"id\")";
    };
    try {
        db::Transaction tx(connection);
        connection.executeScript(
            "CREATE VIRTUAL TABLE \"order_search\" USING fts5(\"number\", \"method\", tokenize = 'trigram');"
            "CREATE TRIGGER \"order_search_insert\" AFTER INSERT ON \"orders\" BEGIN "
            "INSERT INTO \"order_search\" (rowid, \"number\", \"method\") VALUES (new.\"id\", " +
            numberOf("new") +
            ", new.\"payment_method\"); END;"
            "CREATE TRIGGER \"order_search_update\" AFTER UPDATE OF \"id\", \"reference\", "
            "\"payment_method\" "
            "ON \"orders\" BEGIN DELETE FROM \"order_search\" WHERE rowid = old.\"id\"; "
            "INSERT INTO \"order_search\" (rowid, \"number\", \"method\") VALUES (new.\"id\", " +
            numberOf("new") +
            ", new.\"payment_method\"); END;"
            "CREATE TRIGGER \"order_search_delete\" AFTER DELETE ON \"orders\" BEGIN "
            "DELETE FROM \"order_search\" WHERE rowid = old.\"id\"; END;"
            "CREATE INDEX IF NOT EXISTS \"idx_orders_customer\" ON \"orders\" (\"customer_id\", "
            "\"created_at\");"
            "CREATE INDEX IF NOT EXISTS \"idx_orders_total\" ON \"orders\" (\"total\");"
            "INSERT INTO \"order_search\" (rowid, \"number\", \"method\") SELECT o.\"id\", " +
            numberOf("o") + ", o.\"payment_method\" FROM \"orders\" o;");
        tx.commit();
    } catch (const db::DatabaseError&) {
        // Another connection made it meanwhile.
        if (!made()) throw;
    }
}

std::vector<HistoryRow> historyPage(db::SqliteConnection& connection, const HistoryQuery& query) {
    // The rows' columns, with the names of the first three lines (by the lines' order index, joined
    // by a unit separator), for the orders the inner select chose.
    std::string sql = summaryColumns(
        ", (SELECT group_concat(n, char(31)) FROM (SELECT i.\"product_name\" AS n FROM \"order_items\" i "
        "WHERE i.\"order_id\" = o.\"id\" ORDER BY i.\"id\" LIMIT 3))");
    const auto page = [&](const std::string& from, std::vector<db::SqlValue> innerArgs) {
        std::string statement = sql;
        static const std::string table = " FROM \"orders\" o ";
        statement.replace(statement.find(table), table.size(),
                          " FROM (" + from + ") m JOIN \"orders\" o ON o.\"id\" = m.\"id\" ");
        statement += "ORDER BY o.\"created_at\" DESC, o.\"id\" DESC";
        std::vector<HistoryRow> rows;
        SummaryMaker make;
        connection.query(statement, innerArgs, [&](const db::RowReader& r) {
            HistoryRow row{.order = make(r), .firstNames = {}};
            if (!r.isNull(kFirstNamesColumn)) {
                const QString names = db::fromDb(r.text(kFirstNamesColumn));
                for (const QString& name : names.split(QChar(31))) row.firstNames.push_back(name);
            }
            rows.push_back(std::move(row));
        });
        return rows;
    };

    // Which orders: of status 0, 1 or 10, older than the cursor, found by the search; newest first.
    std::vector<db::SqlValue> innerArgs{std::int64_t{Order::kPending}, std::int64_t{Order::kSynced},
                                        std::int64_t{Order::kHeld}};
    std::string where = "+\"status\" IN (?, ?, ?)";
    if (query.after) {
        where += " AND (\"created_at\", \"id\") < (?, ?)";
        innerArgs.emplace_back(query.after->createdAt.toSecsSinceEpoch());
        innerArgs.emplace_back(query.after->id);
    }
    const std::string order = " ORDER BY \"created_at\" DESC, \"id\" DESC LIMIT ?";
    if (query.search.isEmpty()) {
        // By the time index, newest first, stopping at the limit.
        innerArgs.emplace_back(std::int64_t{query.limit});
        return page("SELECT \"id\" FROM \"orders\" WHERE " + where + order, std::move(innerArgs));
    }
    std::vector<db::SqlValue> searchArgs;
    const std::string found = searchCondition(query.search, searchArgs);
    {
        // A common text (a payment method, a frequent name) fills the page from the newest orders
        // after the cursor: the time index read from there, a few thousand rows at most.
        std::vector<db::SqlValue> recentArgs = innerArgs;
        recentArgs.emplace_back(std::int64_t{kRecentSearchRows});
        recentArgs.insert(recentArgs.end(), searchArgs.begin(), searchArgs.end());
        recentArgs.emplace_back(std::int64_t{query.limit});
        std::vector<HistoryRow> recent = page(
            "SELECT \"id\" FROM (SELECT \"id\", \"created_at\", \"reference\", \"customer_id\", "
            "\"payment_method\", \"total\" FROM \"orders\" WHERE " +
                where + order + ") WHERE " + found + order,
            std::move(recentArgs));
        if (static_cast<int>(recent.size()) >= query.limit) return recent;
    }
    if (const auto phrase = searchPhrase(query.search)) {
        // A rarer one (fewer than one order in thirty of the newest): the orders whose number or
        // payment method holds it by the search index's trigrams, those of the customers whose name
        // holds it by the customer index, those of the amount it names by the total index; only
        // those orders are read and sorted.
        ensureSearchIndex(connection);
        std::vector<db::SqlValue> indexedArgs = innerArgs;
        indexedArgs.emplace_back(*phrase);
        indexedArgs.emplace_back(foldedPattern(query.search));
        std::string ids =
            "SELECT rowid FROM \"order_search\" WHERE \"order_search\" MATCH ? "
            "UNION SELECT \"id\" FROM \"orders\" WHERE \"customer_id\" IN "
            "(SELECT \"id\" FROM \"customers\" WHERE \"name\" GLOB ?)";
        if (const auto amount = searchedAmount(query.search)) {
            ids += " UNION SELECT \"id\" FROM \"orders\" WHERE \"total\" BETWEEN ? AND ?";
            indexedArgs.emplace_back(*amount - 0.005);
            indexedArgs.emplace_back(*amount + 0.005);
        }
        indexedArgs.emplace_back(std::int64_t{query.limit});
        return page("SELECT \"id\" FROM \"orders\" WHERE " + where + " AND \"id\" IN (" + ids + ")" + order,
                    std::move(indexedArgs));
    }
    // Else (one or two characters, found in few of the newest orders) every stored order is read
    // once, in the table's own order (far cheaper than through the time index row by row), and only
    // the page's ids are sorted.
    innerArgs.insert(innerArgs.end(), searchArgs.begin(), searchArgs.end());
    innerArgs.emplace_back(std::int64_t{query.limit});
    const std::string scanWhere = where.substr(1);  // the status test may use no index here either
    return page("SELECT \"id\" FROM \"orders\" NOT INDEXED WHERE " + scanWhere + " AND " + found + order,
                std::move(innerArgs));
}

std::optional<OpenedOrder> openOrder(db::SqliteConnection& connection, std::int64_t orderId) {
    db::Transaction tx(connection);
    std::optional<Order> order = orderById(connection, orderId);
    if (!order) return std::nullopt;
    OpenedOrder opened{.order = std::move(*order), .customerName = {}, .customerBalance = {}};
    if (opened.order.customerId) {
        static constexpr std::string_view sql =
            "SELECT \"name\", \"balance\" FROM \"customers\" WHERE \"id\" = ?";
        const std::vector<db::SqlValue> args{*opened.order.customerId};
        connection.query(sql, args, [&](const db::RowReader& r) {
            opened.customerName = db::fromDb(r.text(0));
            // Read once from the REAL column; one beyond the range of cents shows no balance.
            opened.customerBalance = Money::tryFromDouble(r.real(1));
        });
    }
    tx.commit();
    return opened;
}

std::vector<OrderSummary> summariesBetween(db::SqliteConnection& connection, const QDateTime& start,
                                           const QDateTime& end) {
    // Compared as stored, in whole seconds.
    return summaries(connection,
                     " AND o.\"created_at\" >= ? AND o.\"created_at\" <= ?"
                     " ORDER BY o.\"created_at\" DESC, o.\"id\" DESC",
                     {start.toSecsSinceEpoch(), end.toSecsSinceEpoch()});
}

std::optional<Order> orderById(db::SqliteConnection& connection, std::int64_t orderId) {
    std::vector<Order> found = ordersWithItems(connection, db::Query::filter("\"id\" = ?", orderId));
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<Order> pending(db::SqliteConnection& connection) {
    auto query = db::Query::filter("\"status\" = ?", Order::kPending);
    return ordersWithItems(connection, query.orderedBy("\"id\""));
}

std::vector<Order> held(db::SqliteConnection& connection) {
    auto query = db::Query::filter("\"status\" = ?", Order::kHeld);
    return ordersWithItems(connection, query.orderedBy("\"id\""));
}

std::vector<Order> latest(db::SqliteConnection& connection, int limit) {
    db::Query query;
    query.orderedBy("\"created_at\" DESC, \"id\" DESC").limitedTo(limit);
    return ordersWithItems(connection, query);
}

LatestOrders latestWithTakings(db::SqliteConnection& connection, int limit) {
    db::Transaction tx(connection);
    LatestOrders read{.orders = latest(connection, limit), .takings = {}};
    const std::string sql =
        "SELECT o.\"id\", " + db::takingsSql("total", "o") +
        " FROM \"orders\" o WHERE o.\"status\" IN (0, 1) AND o.\"id\" IN ("
        "SELECT \"id\" FROM \"orders\" ORDER BY \"created_at\" DESC, \"id\" DESC LIMIT ?)";
    const db::SqlValue args[] = {static_cast<std::int64_t>(limit)};
    connection.query(sql, args, [&](const db::RowReader& r) {
        read.takings.emplace(r.int64(0), Money::fromDouble(r.real(1)));
    });
    tx.commit();
    return read;
}

std::unordered_map<std::int64_t, std::vector<OrderItem>> completedLinesBetween(
    db::SqliteConnection& connection, const QDateTime& start, const QDateTime& end) {
    // Compared as stored, in whole seconds. "+status": the time index finds the orders, the status is
    // checked on the rows it gives.
    const auto orders =
        db::Query::filter("\"created_at\" >= ? AND \"created_at\" <= ? AND +\"status\" IN (?, ?)",
                          start.toSecsSinceEpoch(), end.toSecsSinceEpoch(), Order::kPending, Order::kSynced);
    std::unordered_map<std::int64_t, std::vector<OrderItem>> lines;
    for (const auto& item : db::Table<db::OrderItems>(connection).select(linesOf(orders)))
        lines[item.orderId].push_back(OrderRepositoryImpl::toDomain(item));
    return lines;
}

OrderStanding standingOf(db::SqliteConnection& connection, const Order& order) {
    OrderStanding standing;
    standing.returned.assign(order.items.size(), 0.0);
    if (!order.id) return standing;
    const std::int64_t id = *order.id;
    db::Transaction tx(connection);
    static constexpr std::string_view refunds =
        R"(SELECT "total", "tax_total", "subtotal" FROM "orders" WHERE "refund_of" = ? AND "status" IN (?, ?))";
    const std::vector<db::SqlValue> args{id, std::int64_t{Order::kPending}, std::int64_t{Order::kSynced}};
    bool refunded = false;
    connection.query(refunds, args, [&](const db::RowReader& r) {
        refunded = true;
        standing.refundedTotal -= Money::fromDouble(r.real(0));
        standing.refundedTax -= Money::fromDouble(r.real(1));
        standing.refundedSubtotal -= Money::fromDouble(r.real(2));
    });
    if (refunded) {
        auto lines = db::Query::filter(
            R"("order_id" IN (SELECT "id" FROM "orders" WHERE "refund_of" = ? AND "status" IN (?, ?)))", id,
            Order::kPending, Order::kSynced);
        std::vector<OrderItem> given;
        for (const auto& item :
             db::Table<db::OrderItems>(connection).select(lines.orderedBy("\"order_id\", \"id\"")))
            given.push_back(OrderRepositoryImpl::toDomain(item));
        addReturns(order.items, standing.returned, given);
    }
    static constexpr std::string_view edits =
        R"(SELECT "id" FROM "orders" WHERE "edit_of" = ? AND "status" IN (?, ?) ORDER BY "id" LIMIT 1)";
    connection.query(edits, args, [&](const db::RowReader& r) { standing.editedBy = r.int64(0); });
    tx.commit();
    return standing;
}

bool hasRefundOf(db::SqliteConnection& connection, std::int64_t orderId) {
    static constexpr std::string_view sql =
        "SELECT 1 FROM \"orders\" WHERE \"refund_of\" = ? AND \"status\" IN (?, ?) LIMIT 1";
    const std::vector<db::SqlValue> args{orderId, std::int64_t{Order::kPending},
                                         std::int64_t{Order::kSynced}};
    bool found = false;
    connection.query(sql, args, [&](const auto&) { found = true; });
    return found;
}

}  // namespace kv::order_reads
