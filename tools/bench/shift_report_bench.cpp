// The back office's shift report for one shift of 2,000 orders of 5 lines each, in a terminal
// database of 100,000 orders (a year of a busy till, the orders spread evenly over 365 days; cash,
// card, cheque and credit sales, one in fifty a refund, held tickets outside the shift), with 20
// cash movements. Each figure beside the bare way to do the same work:
//
// - report: ShiftReport::read on a connection to the terminal's database: the shift's movements,
//   its completed orders as rows without their lines (customer, cashier, refunded flag, line count),
//   the cash figures (the close-register screen's SQL) and the payment buckets summed in SQL. Bare:
//   plain sqlite3 prepared statements on the same file and indexes: the movements, the same order
//   rows in one statement, and the figures and buckets in one aggregate statement.
// - report_worker: the same report through ShiftReports (the worker connection the dialog uses),
//   awaited on this thread's event loop.
// - lines: the lines of the shift's 2,000 orders (10,000), as the details view and the printed
//   details read them (ShiftReport::readLines). Bare: one prepared statement, the lines of the
//   orders the time index gives, into a map by order id.
//
// Warm: Google Benchmark's loop in one process (the median of the repetitions is printed). Cold:
// the first read in a fresh process (the database opened first, untimed), the median of five
// child processes started by this program.
//
//   build/bin/shift_report_bench            (build in Release or RelWithDebInfo)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "features/database/pos_database.h"
#include "features/staff/domain/shift_report.h"
#include "paired_figures.h"

using namespace kv;
using namespace kv::bench;

namespace {

// The sizes below drive both sides of the program: fill writes this many rows, and runOnce and
// checkReport expect exactly kShiftOrders orders, kLinesPerOrder lines and kMovements movements
// back. A change to how fill picks the status or time of an order must keep those counts true for
// the shift.
constexpr int kOrders = 100'000;
constexpr int kLinesPerOrder = 5;
constexpr int kRefundEvery = 50;
constexpr int kShiftOrders = 2'000;
// The shift covers ids 60,001 to 62,000, both ends included, which is why the last id subtracts
// one.
constexpr std::int64_t kFirstShiftOrder = 60'001;
constexpr std::int64_t kLastShiftOrder = kFirstShiftOrder + kShiftOrders - 1;
constexpr int kMovements = 20;
const std::int64_t kStart = 1'735'689'600;  // 2025-01-01 00:00 UTC
constexpr std::int64_t kSpan = 365LL * 24 * 3600;
constexpr std::int64_t kShiftId = 1;

// Multiplies before it divides, so the spacing of 315.36 seconds is not cut to 315 for each order:
// id 1 gives kStart, id 2 gives 315 seconds later and id 4 gives 946. The product stays near
// 3.2e12, well inside 64 bits. Times rise strictly with the id, so a time window between two
// orders' times picks exactly the ids between them.
std::int64_t createdAt(std::int64_t id) {
    return kStart + (id - 1) * kSpan / kOrders;
}

// Spreads the methods by the remainder of the id: three in seven cash, two card, one cheque, one
// credit. A refund points at the order seven ids earlier, which has the same remainder, so both
// carry the same method.
const char* methodOf(std::int64_t id) {
    switch (id % 7) {
        case 0:
        case 1:
        case 2:
            return "cash";
        case 3:
        case 4:
            return "card";
        case 5:
            return "cheque";
        default:
            return "credit";
    }
}

// Writes the orders as the order store does, the shift and its movements, into a file the
// terminal's database made, in one transaction through prepared statements.
void fill(const QString& path) {
    {
        // The inner scope destroys this PosDatabase before the plain connection below opens the
        // same file. By then ensureOpen has run, and the inserts rely on the tables being there.
        PosDatabase made(path);
        made.connection().ensureOpen();
    }
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    // Without the surrounding transaction SQLite would commit each insert by itself, which for
    // 100,000 orders and their lines would take far longer.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* order = nullptr;
    sqlite3_stmt* line = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO orders (id, uuid, total, tax_total, subtotal, payment_method, "
                             "payment_details, status, created_at, refund_of) VALUES (?,?,?,?,?,?,?,?,?,?)",
                             -1, &order, nullptr),
          db, "prepare");
    check(sqlite3_prepare_v2(db, kOrderLineInsert, -1, &line, nullptr), db, "prepare");
    for (std::int64_t id = 1; id <= kOrders; ++id) {
        const bool refund = id % kRefundEvery == 0;
        // Held orders get status 10, which the report queries leave out. Multiples of 97 inside
        // the shift are spared, so that all 2,000 of its orders are counted.
        const bool held = id % 97 == 0 && (id < kFirstShiftOrder || id > kLastShiftOrder);
        const double sign = refund ? -1 : 1;
        const std::string uuid = "order-" + std::to_string(id);
        const char* method = methodOf(id);
        const bool credit = std::strcmp(method, "credit") == 0;
        // Three shapes of payment details: a refund names the order it gives back and has no
        // cashier, a credit sale has nothing paid and all of it due, and the others record 62.5
        // paid from 100 tendered. Order 60,050 is a refund of 60,043.
        const std::string details =
            refund ? R"({"paid":-62.5,"due":0,"mode":"refund","original_order_id":)" +
                         std::to_string(id - 7) + "}"
            : credit ? R"({"paid":0,"due":62.5,"cashier":"Nadia"})"
                     : R"({"paid":62.5,"due":0,"tendered":100,"change":37.5,"cashier":"Nadia"})";
        sqlite3_bind_int64(order, 1, id);
        // The text lives in a string local to this round of the loop, so SQLite is told to take
        // its own copy. The payment method below is a string literal that outlives the statement
        // and needs none.
        sqlite3_bind_text(order, 2, uuid.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(order, 3, sign * 62.5);
        sqlite3_bind_double(order, 4, sign * 10.42);
        sqlite3_bind_double(order, 5, sign * 52.08);
        sqlite3_bind_text(order, 6, method, -1, SQLITE_STATIC);
        sqlite3_bind_text(order, 7, details.c_str(), -1, SQLITE_TRANSIENT);
        // Orders from id 99,800 on get status 0 and earlier ones 1, unless held. The reports
        // accept both values; the shift's own orders all have 1.
        sqlite3_bind_int64(order, 8, held ? 10 : id < kOrders - 200 ? 1 : 0);
        sqlite3_bind_int64(order, 9, createdAt(id));
        if (refund) {
            sqlite3_bind_int64(order, 10, id - 7);
        } else {
            // Resetting a statement keeps its bound values, so the null must be bound explicitly.
            // Otherwise order 51 would inherit the refund_of of order 50.
            sqlite3_bind_null(order, 10);
        }
        check(sqlite3_step(order), db, "order");
        sqlite3_reset(order);
        writeOrderLines(db, line, id, kLinesPerOrder, sign);
    }
    // The shift opens at the time of its first order and closes at that of its last. The queries
    // compare with >= and <=, so both of these orders belong to it.
    const std::string shift =
        "INSERT INTO shifts (id, branch_id, user_id, status, opened_at, closed_at, opening_amount, "
        "actual_closing_amount, cashier_name) VALUES (1, 1, 4, 'closed', " +
        std::to_string(createdAt(kFirstShiftOrder)) + ", " + std::to_string(createdAt(kLastShiftOrder)) +
        ", 200, 5000, 'Nadia')";
    check(sqlite3_exec(db, shift.c_str(), nullptr, nullptr, nullptr), db, "shift");
    for (int m = 0; m < kMovements; ++m) {
        // The twenty movements come to 7 drops and 7 payouts of -15 and 6 floats of 15. Their
        // times follow every 90th order from the first, the last being order 61,711, so they all
        // fall within the shift.
        const char* type = m % 3 == 0 ? "drop" : m % 3 == 1 ? "payout" : "float";
        const std::string movement =
            "INSERT INTO cash_transactions (shift_id, user_id, type, amount, description, created_at) VALUES "
            "(1, 4, '" +
            std::string(type) + "', " + (m % 3 == 2 ? "15" : "-15") + ", 'movement " + std::to_string(m) +
            "', " + std::to_string(createdAt(kFirstShiftOrder + m * 90)) + ")";
        check(sqlite3_exec(db, movement.c_str(), nullptr, nullptr, nullptr), db, "movement");
    }
    // Both statements must be finalized before the close, because sqlite3_close refuses a
    // connection that still has statements.
    sqlite3_finalize(order);
    sqlite3_finalize(line);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

// ---- The bare report ------------------------------------------------------------------------------

struct BareLine {
    std::int64_t id = 0, productId = 0;
    // Empty when the column is NULL, which keeps a line without a variant apart from one whose
    // variant id is 0.
    std::optional<std::int64_t> variantId;
    std::string productName;
    double quantity = 0, price = 0, tax = 0, discount = 0;
};
struct BareOrder {
    std::int64_t id = 0;
    std::string uuid;
    std::optional<std::string> reference;
    std::int64_t createdAt = 0;
    double total = 0;
    int status = 0;
    std::string paymentMethod;
    std::optional<std::int64_t> customerId;
    std::optional<std::string> customerName, cashier;
    std::optional<std::int64_t> refundOf;
    // True when another order of status 0 or 1 names this one in refund_of. It marks the order
    // that was given back, not the refund itself: 60,043 has it, 60,050 does not.
    bool refunded = false;
    int lineCount = 0;
};
struct BareMovement {
    std::string type, description;
    double amount = 0;
    std::int64_t createdAt = 0;
};
struct BareReport {
    std::vector<BareMovement> movements;
    std::vector<BareOrder> orders;
    // cashKept and refunds come from orders whose method is cash, while totalSales adds up all
    // buckets with refunds as negative amounts. For the filled shift that is 1,960 sales less 40
    // refunds of 62.5, or 120,000; cashKept is 840 x 62.5 = 52,500 and refunds is 17 x 62.5 =
    // 1,062.5.
    double cashKept = 0, refunds = 0, drops = 0, payouts = 0, totalSales = 0;
    // Index 0 takes every method other than card and cheque, so credit sales land there too. In
    // the filled shift the counts are 1,143 (857 cash and 286 credit), 571 and 286, which together
    // make 2,000.
    double buckets[3] = {0, 0, 0};  // cash, card, cheque totals
    int counts[3] = {0, 0, 0};
    int refundCount = 0;
};

// Owns one connection and five statements, prepared once and reused by each call, so a repeated
// read pays for binding and stepping but not for parsing SQL. Copying is deleted because two
// owners would finalize and close the same handles.
class BareReader {
public:
    explicit BareReader(const QString& path) {
        // With no create flag, a missing file is an error instead of a new empty database.
        // SQLITE_OPEN_NOMUTEX drops SQLite's own locking of the connection, so it must not be used
        // from two threads at once.
        check(sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                              nullptr),
              db_, "open");
        prepare(shift_, "SELECT opened_at, closed_at, opening_amount FROM shifts WHERE id = ?");
        prepare(movements_,
                "SELECT type, amount, description, created_at FROM cash_transactions WHERE shift_id = ? "
                "ORDER BY created_at DESC, id DESC");
        // The unary plus on status stops SQLite from using an index for that term, which leaves
        // the time range to drive the search. The left join keeps orders without a customer, and
        // the json_valid test yields a NULL cashier for malformed details, where the JSON operator
        // would fail the whole statement.
        prepare(orders_,
                "SELECT o.id, o.uuid, o.reference, o.created_at, o.total, o.status, o.payment_method, "
                "o.customer_id, c.name, "
                "CASE WHEN json_valid(o.payment_details) THEN o.payment_details ->> '$.cashier' END, "
                "o.refund_of, "
                "EXISTS (SELECT 1 FROM orders r WHERE r.refund_of = o.id AND r.status IN (0, 1)), "
                "(SELECT count(*) FROM order_items i WHERE i.order_id = o.id) "
                "FROM orders o LEFT JOIN customers c ON c.id = o.customer_id "
                "WHERE o.created_at >= ?1 AND o.created_at <= ?2 AND +o.status IN (0, 1) "
                "ORDER BY o.created_at DESC, o.id DESC");
        // Every figure of the orders in one pass: by payment bucket, the count, the total, the
        // refunds, and the cash kept and given back.
        prepare(figures_, R"sql(
SELECT "bucket", COUNT(*), TOTAL("total"), TOTAL("refund"),
       TOTAL(CASE WHEN "method" = 'cash' AND NOT "refund" THEN "paid" END),
       TOTAL(CASE WHEN "method" = 'cash' AND "refund" THEN ABS("paid") END)
FROM (
  SELECT CASE lower("payment_method") WHEN 'card' THEN 1 WHEN 'cheque' THEN 2 ELSE 0 END AS "bucket",
         "payment_method" AS "method", "total",
         CASE WHEN json_type("d", '$.paid') IN ('integer', 'real') THEN json_extract("d", '$.paid')
              ELSE ABS("total") - COALESCE(CASE WHEN json_type("d", '$.due') IN ('integer', 'real')
                                                THEN json_extract("d", '$.due') END, 0) END AS "paid",
         "total" < 0 OR COALESCE(json_extract("d", '$.mode') = 'refund', 0) AS "refund"
  FROM (SELECT *, CASE WHEN json_valid(payment_details) THEN payment_details END AS "d" FROM orders
        WHERE status IN (0, 1) AND created_at >= ?1 AND created_at <= ?2)
)
GROUP BY "bucket")sql");
        // Takes the same window and statuses as the order rows, so the lines belong to the orders
        // report returns. Sorting by order and then line id fixes the sequence of the lines within
        // each order.
        prepare(lines_,
                "SELECT id, order_id, product_id, variant_id, product_name, quantity, price, tax, discount "
                "FROM order_items WHERE order_id IN (SELECT id FROM orders WHERE created_at >= ?1 AND "
                "created_at <= ?2 AND +status IN (0, 1)) ORDER BY order_id, id");
    }
    ~BareReader() {
        // Statements go first, since sqlite3_close would otherwise return busy and leave the
        // connection open. Finalizing a null statement does nothing.
        for (auto* s : {shift_, movements_, orders_, figures_, lines_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    BareReader(const BareReader&) = delete;
    BareReader& operator=(const BareReader&) = delete;

    void open() { sqlite3_exec(db_, "SELECT 1", nullptr, nullptr, nullptr); }

    BareReport report(std::int64_t shiftId) {
        BareReport r;
        // One transaction gives the shift's window, the movements, the order rows and the figures
        // the same snapshot. Without it a write by another connection between two statements could
        // make the figures disagree with the rows.
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        const auto [from, to] = window(shiftId);
        sqlite3_bind_int64(movements_, 1, shiftId);
        while (sqlite3_step(movements_) == SQLITE_ROW) {
            // The fields are filled in the order the struct declares them, which differs from the
            // column order: description is column 2 and amount column 1.
            BareMovement m{columnText(movements_, 0), columnText(movements_, 2),
                           sqlite3_column_double(movements_, 1), sqlite3_column_int64(movements_, 3)};
            // Drops and payouts are stored as negative amounts and summed as positive ones, 7 x 15
            // = 105 each here. Other types, such as float, appear in the list but enter neither
            // sum. The type is tested before the movement is moved into the vector.
            if (m.type == "drop") r.drops += std::abs(m.amount);
            if (m.type == "payout") r.payouts += std::abs(m.amount);
            r.movements.push_back(std::move(m));
        }
        // A stepped statement must be reset before it can be bound again, so each loop in this
        // class ends with a reset to make the next call possible.
        sqlite3_reset(movements_);
        for (auto* s : {orders_, figures_}) {
            sqlite3_bind_int64(s, 1, from);
            sqlite3_bind_int64(s, 2, to);
        }
        while (sqlite3_step(orders_) == SQLITE_ROW) {
            BareOrder o;
            o.id = sqlite3_column_int64(orders_, 0);
            o.uuid = columnText(orders_, 1);
            // SQLite's column readers turn NULL into 0 or a null pointer, so the type is checked
            // first and the optional stays empty for NULL.
            if (sqlite3_column_type(orders_, 2) != SQLITE_NULL) o.reference = columnText(orders_, 2);
            o.createdAt = sqlite3_column_int64(orders_, 3);
            o.total = sqlite3_column_double(orders_, 4);
            o.status = sqlite3_column_int(orders_, 5);
            o.paymentMethod = columnText(orders_, 6);
            if (sqlite3_column_type(orders_, 7) != SQLITE_NULL)
                o.customerId = sqlite3_column_int64(orders_, 7);
            if (sqlite3_column_type(orders_, 8) != SQLITE_NULL) o.customerName = columnText(orders_, 8);
            if (sqlite3_column_type(orders_, 9) != SQLITE_NULL) o.cashier = columnText(orders_, 9);
            if (sqlite3_column_type(orders_, 10) != SQLITE_NULL)
                o.refundOf = sqlite3_column_int64(orders_, 10);
            o.refunded = sqlite3_column_int(orders_, 11) != 0;
            o.lineCount = sqlite3_column_int(orders_, 12);
            r.orders.push_back(std::move(o));
        }
        sqlite3_reset(orders_);
        // Grouping returns a row only for a bucket that has orders, so the others keep their
        // initial zeros. TOTAL yields a floating-point number, hence the cast for the refund
        // count, and gives 0 where SUM would give NULL.
        while (sqlite3_step(figures_) == SQLITE_ROW) {
            const int bucket = sqlite3_column_int(figures_, 0);
            r.counts[bucket] = sqlite3_column_int(figures_, 1);
            r.buckets[bucket] = sqlite3_column_double(figures_, 2);
            r.totalSales += r.buckets[bucket];
            r.refundCount += static_cast<int>(sqlite3_column_double(figures_, 3));
            r.cashKept += sqlite3_column_double(figures_, 4);
            r.refunds += sqlite3_column_double(figures_, 5);
        }
        sqlite3_reset(figures_);
        // All statements are reset by now, so the commit ends the read and lets go of the
        // snapshot.
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return r;
    }

    // Groups the lines by order id in a single pass. An order without lines gets no entry at all,
    // so the size of the map is the number of orders that have lines.
    std::unordered_map<std::int64_t, std::vector<BareLine>> lines(std::int64_t shiftId) {
        std::unordered_map<std::int64_t, std::vector<BareLine>> out;
        const auto [from, to] = window(shiftId);
        sqlite3_bind_int64(lines_, 1, from);
        sqlite3_bind_int64(lines_, 2, to);
        while (sqlite3_step(lines_) == SQLITE_ROW) {
            BareLine l;
            l.id = sqlite3_column_int64(lines_, 0);
            l.productId = sqlite3_column_int64(lines_, 2);
            if (sqlite3_column_type(lines_, 3) != SQLITE_NULL) l.variantId = sqlite3_column_int64(lines_, 3);
            l.productName = columnText(lines_, 4);
            l.quantity = sqlite3_column_double(lines_, 5);
            l.price = sqlite3_column_double(lines_, 6);
            l.tax = sqlite3_column_double(lines_, 7);
            l.discount = sqlite3_column_double(lines_, 8);
            // Column 1 is the order id; it serves as the key and is not stored in the line. The
            // first line of an order creates its vector.
            out[sqlite3_column_int64(lines_, 1)].push_back(std::move(l));
        }
        sqlite3_reset(lines_);
        return out;
    }

private:
    void prepare(sqlite3_stmt*& s, const std::string& sql) {
        // The persistent flag tells SQLite that the statement will be kept and reused for long.
        check(sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), db_,
              "prepare");
    }
    // Looks up the opening and closing time that bound the order queries. The shift must exist and
    // should be closed: a NULL closing time would read as 0 and the window would match no orders.
    std::pair<std::int64_t, std::int64_t> window(std::int64_t shiftId) {
        sqlite3_bind_int64(shift_, 1, shiftId);
        expect(sqlite3_step(shift_) == SQLITE_ROW, "the shift");
        const std::pair<std::int64_t, std::int64_t> w{sqlite3_column_int64(shift_, 0),
                                                      sqlite3_column_int64(shift_, 1)};
        // Resetting matters beyond the next call: lines runs outside a transaction, and a
        // statement left on its row would hold a read open on the connection.
        sqlite3_reset(shift_);
        return w;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* shift_ = nullptr;
    sqlite3_stmt* movements_ = nullptr;
    sqlite3_stmt* orders_ = nullptr;
    // Amounts paid come from a numeric paid in the details, else from the absolute total less any
    // numeric due, so a 62.5 order with unreadable details counts as 62.5 paid. The COALESCE
    // around the refund mode is essential: without it a sale that has no mode would give NULL, NOT
    // NULL is again NULL, and its cash would drop out of the sum.
    sqlite3_stmt* figures_ = nullptr;
    sqlite3_stmt* lines_ = nullptr;
};

// ---- The reports, timed -------------------------------------------------------------------------

struct World {
    // Must stay ahead of reports, because members are initialised in declaration order and reports
    // is built from it. The member does not hide the namespace db, since a name before :: is
    // looked up among namespaces and types only.
    std::shared_ptr<PosDatabase> db;
    db::ShiftEntity shift;
    std::unique_ptr<BareReader> bare;
    std::unique_ptr<ShiftReports> reports;

    explicit World(const QString& path)
        : db(std::make_shared<PosDatabase>(path)),
          bare(std::make_unique<BareReader>(path)),
          reports(std::make_unique<ShiftReports>(db)) {
        // Opening here, together with loading the shift below, keeps that work out of the timed
        // reads, above all the single read of a cold run.
        db->connection().ensureOpen();
        // What a running terminal has done long before (its clock shows the time): the local time
        // zone is loaded.
        (void)QDateTime::currentDateTime().toString();
        shift = db->shifts().selectSingle(db::Query::filter("\"id\" = ?", kShiftId)).value();
        bare->open();
    }
};

// Global because the timed lambdas in runOnce capture nothing. main must build it before the first
// call of runOnce.
std::unique_ptr<World> world;

// Runs inside the timed lambda, so it stays cheap: it compares sizes and looks at one order
// instead of walking through all of them.
void checkReport(const ShiftReport& r) {
    expect(r.orders().size() == kShiftOrders, "2,000 orders");
    expect(r.orders().front().lineCount == kLinesPerOrder, "5 lines");
    expect(r.movements().size() == kMovements, "the movements");
}

// Maps a kind to one run and returns its time. Each lambda covers the read, a brief check and the
// destruction of the result, for the bare kinds as for the others, so that the two sides compare
// like with like.
double runOnce(const std::string& kind) {
    if (kind == "report") {
        return timed([] { checkReport(ShiftReport::read(world->db->connection(), world->shift)); });
    }
    if (kind == "report_worker") {
        // waitFor spins a local event loop until the task finishes, so it needs the application
        // object that main creates first.
        return timed([] { checkReport(QCoro::waitFor(world->reports->report(world->shift))); });
    }
    // Both report kinds share one bare counterpart, as the plain reader has no worker connection.
    if (kind == "report_bare" || kind == "report_worker_bare") {
        return timed([] {
            const BareReport r = world->bare->report(kShiftId);
            expect(r.orders.size() == kShiftOrders && r.orders.front().lineCount == kLinesPerOrder &&
                       r.counts[0] + r.counts[1] + r.counts[2] == kShiftOrders,
                   "2,000 orders");
        });
    }
    if (kind == "lines") {
        return timed([] {
            // The map's size proves that all 2,000 orders have lines; the count of 5 is then
            // checked on one of them.
            const ShiftOrderLines lines = ShiftReport::readLines(world->db->connection(), world->shift);
            expect(lines.size() == kShiftOrders && lines.begin()->second.size() == kLinesPerOrder,
                   "10,000 lines");
        });
    }
    if (kind == "lines_bare") {
        return timed([] {
            const auto lines = world->bare->lines(kShiftId);
            expect(lines.size() == kShiftOrders && lines.begin()->second.size() == kLinesPerOrder,
                   "10,000 lines");
        });
    }
    throw std::runtime_error("unknown kind " + kind);
}

// Each pair is a name for runOnce and the label shown for it. runOnce also has a branch for each
// name with _bare added, so a new entry needs both branches there.
const std::vector<std::pair<std::string, std::string>> kKinds = {
    {"report", "shift report, 2,000 orders (< 100 ms)"},
    {"report_worker", "the same through the dialog's worker connection (< 100 ms)"},
    {"lines", "their 10,000 lines, for the details"},
};

}  // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("kv.database.debug=false\nkortiva.*.info=false"));
    QCoreApplication app(argc, argv);
    // A cold run takes the kind and the path of an existing database. It is handled before the
    // temporary directory is made and filled, so it reads the file it was given and prints just
    // the milliseconds.
    if (argc == 4 && std::strcmp(argv[1], "--cold") == 0) {
        world = std::make_unique<World>(QString::fromLocal8Bit(argv[3]));
        const double ms = runOnce(argv[2]);
        std::printf("%.4f\n", ms);
        // _Exit skips destructors and need not write out buffered output, so the figure has to be
        // flushed first or it could be lost.
        std::fflush(stdout);
        std::_Exit(0);
    }

    // Removes the directory and the database in it when main returns, so everything that reads the
    // file has to be finished by then.
    QTemporaryDir data;
    const QString path = QDir(data.path()).filePath(QStringLiteral("shift_report_100k.sqlite"));
    std::printf("writing %d orders of %d lines...\n", kOrders, kLinesPerOrder);
    std::fflush(stdout);
    fill(path);
    world = std::make_unique<World>(path);

    PairedFigures figures(kKinds, runOnce, [](const std::string&) { return 30; });
    // The benchmarks have to be registered before RunSpecifiedBenchmarks, which runs what is
    // registered at that moment.
    figures.registerWarm();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Receives this program's path and the database file, the two things a cold run needs, so the
    // file must still exist here.
    figures.print("100,000 orders x 5 lines, ms (medians)", 62, QCoreApplication::applicationFilePath(),
                  path);
    // Left to itself the global would be destroyed after main returns, when the application object
    // and the temporary directory are gone. Resetting it here closes the connections while both
    // still exist.
    world.reset();
    return 0;
}
