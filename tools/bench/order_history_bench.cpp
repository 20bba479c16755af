// The order history over 100,000 stored orders of 5 lines each (a year of a busy till: the orders
// spread evenly over 365 days, one in fifty a refund of an earlier one, one in four for a customer),
// each read made as the history makes it (on its worker connection, awaited on this thread) beside
// the bare way to do the same work, plain sqlite3 prepared statements on the same file and indexes:
//
// - the latest 100 history rows (no lines: id, number, time, total, status, payment method,
//   customer, cashier, refund marks, line count), newest first. Bare: the same statement, prepared
//   once, its rows made into records.
// - the rows of one month (about 8,300 completed sales): the same, over a span (the time index).
// - one order opened: its row and its 5 lines by id. Bare: two prepared statements, by the primary
//   key and the lines' order index, the payment details parsed.
// - the "already refunded" check for an order that was refunded and one that was not, as the cart
//   makes it (the order store's, on the window's connection). Bare: one prepared statement on the
//   refund index.
// - the history screen's first page: its 100 newest rows (held tickets among them) with the names of
//   their first three lines, then the list and the five figures worked out over them as the screen
//   does. Bare: the same statement prepared once, its rows made into records and summed by hand.
// - a search over all stored orders as the screen asks it: a customer's name (the newest 100 of the
//   200 orders of "Customer 77", spread over the year) and a text no order holds (every order read).
//   Bare: one statement prepared once that reads every order once in the table's order (a text
//   contained anywhere can use no index), compares the text with LIKE (SQLite's own case folding,
//   of ASCII letters only: less work than the search's Unicode folding), sorts the 100 newest of
//   those found and makes their rows.
// - a reprint's job: the order opened (row, lines, customer) and its ESC/POS receipt built. Bare: the
//   two prepared reads and the same receipt written by hand into one byte array (the init, the shop
//   name centred, one row per line, the total, the cut).
// - the window thread's largest event-loop gap (a 1 ms timer) while the month's rows are read on the
//   order history's worker connection and come back. Bare: the bare month read on a plain thread
//   while the window thread's loop runs.
//
// Warm: Google Benchmark's loop in one process (the median of the repetitions is printed). Cold:
// the first read in a fresh process, the median of five child processes started by this program;
// the database and (for the reads) the worker's connection are opened first, untimed, but the gap
// is that of the history's very first read, the worker's connection opened on the way.
//
//   build/bin/order_history_bench            (build in Release or RelWithDebInfo)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <qcoro/qcorotask.h>

#include <cmath>

#include "core/json/json.h"
#include "features/database/pos_database.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "features/orders/data/order_history.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/orders/presentation/logic/order_history_view.h"
#include "order_file.h"
#include "paired_figures.h"

using namespace kv;
using namespace kv::bench;

namespace {

constexpr int kOrders = 100'000;
constexpr int kLinesPerOrder = 5;
constexpr int kRefundEvery = 50;
constexpr int kCustomers = 500;
const QDateTime kStart = QDateTime::fromSecsSinceEpoch(1'735'689'600);  // 2025-01-01 00:00 UTC
constexpr std::int64_t kSpan = 365LL * 24 * 3600;
// The month read: June (30 days from 2025-06-01), in the middle of the year.
const QDateTime kMonthStart = QDateTime::fromSecsSinceEpoch(1'748'736'000);
const QDateTime kMonthEnd = kMonthStart.addDays(30).addSecs(-1);
// An order refunded by a later one (the refunds refund the order 7 before them), and one never refunded.
constexpr std::int64_t kRefundedOrder = 50'000 - 7;
constexpr std::int64_t kUnrefundedOrder = 50'001;
// The order opened (a customer's, in June).
constexpr std::int64_t kOpenedOrder = 43'000;

// ---- The stored orders --------------------------------------------------------------------------

// Writes the orders as the order store does (the refund column included) into a file the terminal's
// database made, in one transaction through prepared statements.
void fillOrders(const QString& path) {
    sqlite3* db = beginOrderFile(path);
    writeCustomers(
        db, kCustomers, [](int id) { return "Customer " + std::to_string(id); }, [](int) { return 0.0; });
    sqlite3_stmt* order = nullptr;
    sqlite3_stmt* line = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO orders (id, uuid, total, tax_total, subtotal, payment_method, "
              "payment_details, status, created_at, refund_of, customer_id) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
              -1, &order, nullptr),
          db, "prepare");
    check(sqlite3_prepare_v2(db, kOrderLineInsert, -1, &line, nullptr), db, "prepare");
    for (std::int64_t id = 1; id <= kOrders; ++id) {
        const bool refund = id % kRefundEvery == 0;
        const double sign = refund ? -1 : 1;
        const std::string uuid = "order-" + std::to_string(id);
        const std::string details =
            refund ? R"({"paid":-62.5,"due":0,"mode":"refund","original_order_id":)" +
                         std::to_string(id - 7) + "}"
                   : R"({"paid":62.5,"due":0,"tendered":100,"change":37.5,"cashier":"Nadia"})";
        sqlite3_bind_int64(order, 1, id);
        sqlite3_bind_text(order, 2, uuid.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(order, 3, sign * 62.5);
        sqlite3_bind_double(order, 4, sign * 10.42);
        sqlite3_bind_double(order, 5, sign * 52.08);
        sqlite3_bind_text(order, 6, id % 3 == 0 ? "card" : "cash", -1, SQLITE_STATIC);
        sqlite3_bind_text(order, 7, details.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(order, 8, id < kOrders - 200 ? 1 : 0);
        sqlite3_bind_int64(order, 9, kStart.toSecsSinceEpoch() + (id - 1) * kSpan / kOrders);
        if (refund) {
            sqlite3_bind_int64(order, 10, id - 7);
        } else {
            sqlite3_bind_null(order, 10);
        }
        if (id % 4 == 0) {
            sqlite3_bind_int64(order, 11, id % kCustomers + 1);
        } else {
            sqlite3_bind_null(order, 11);
        }
        check(sqlite3_step(order), db, "order");
        sqlite3_reset(order);
        writeOrderLines(db, line, id, kLinesPerOrder, sign);
    }
    sqlite3_finalize(order);
    sqlite3_finalize(line);
    endOrderFile(db);
}

// ---- The bare reads -----------------------------------------------------------------------------

struct BareSummary {
    std::int64_t id = 0;
    std::string uuid;
    std::optional<std::string> reference, customerName, cashier;
    std::int64_t createdAt = 0, totalCents = 0;
    int status = 0, lineCount = 0;
    std::string paymentMethod;
    std::optional<std::int64_t> customerId, refundOf;
    bool refunded = false;
};

struct BareLine {
    std::int64_t id = 0, productId = 0;
    std::optional<std::int64_t> variantId;
    std::string productName;
    double quantity = 0, price = 0, tax = 0, discount = 0;
};

struct BareOrder {
    std::int64_t id = 0;
    std::string uuid;
    std::optional<std::string> reference;
    double total = 0, taxTotal = 0, subtotal = 0;
    int status = 0;
    std::int64_t createdAt = 0;
    std::optional<std::int64_t> customerId;
    std::string paymentMethod;
    std::optional<Json> paymentDetails;
    std::vector<BareLine> lines;
};

std::optional<std::string> optionalText(sqlite3_stmt* s, int i) {
    if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
    return columnText(s, i);
}

std::optional<std::int64_t> optionalInt(sqlite3_stmt* s, int i) {
    if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(s, i);
}

// One connection with its statements prepared once, the way a hand-written store keeps them.
class BareReader {
public:
    explicit BareReader(const QString& path) {
        check(sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                              nullptr),
              db_, "open");
        constexpr const char* rows =
            "SELECT o.id, o.uuid, o.reference, o.created_at, o.total, o.status, o.payment_method, "
            "o.customer_id, c.name, "
            "CASE WHEN json_valid(o.payment_details) THEN o.payment_details ->> '$.cashier' END, "
            "o.refund_of, EXISTS (SELECT 1 FROM orders r WHERE r.refund_of = o.id AND r.status IN (0, 1)), "
            "(SELECT count(*) FROM order_items i WHERE i.order_id = o.id) "
            "FROM orders o LEFT JOIN customers c ON c.id = o.customer_id WHERE +o.status IN (0, 1) ";
        prepare(latest_, std::string(rows) + "ORDER BY o.created_at DESC, o.id DESC LIMIT ?");
        prepare(month_,
                std::string(rows) +
                    "AND o.created_at >= ? AND o.created_at <= ? ORDER BY o.created_at DESC, o.id DESC");
        prepare(order_,
                "SELECT id, uuid, reference, total, tax_total, subtotal, status, created_at, customer_id, "
                "payment_method, payment_details FROM orders WHERE id = ?");
        prepare(lines_,
                "SELECT id, product_id, variant_id, product_name, quantity, price, tax, discount "
                "FROM order_items WHERE order_id = ? ORDER BY id");
        prepare(refund_, "SELECT 1 FROM orders WHERE refund_of = ? AND status IN (0, 1) LIMIT 1");
        constexpr const char* pageColumns =
            "SELECT o.id, o.uuid, o.reference, o.created_at, o.total, o.status, o.payment_method, "
            "o.customer_id, c.name, "
            "CASE WHEN json_valid(o.payment_details) THEN o.payment_details ->> '$.cashier' END, "
            "o.refund_of, EXISTS (SELECT 1 FROM orders r WHERE r.refund_of = o.id AND r.status IN (0, 1)), "
            "(SELECT count(*) FROM order_items i WHERE i.order_id = o.id), "
            "(SELECT group_concat(n, char(31)) FROM (SELECT i.product_name AS n FROM order_items i "
            "WHERE i.order_id = o.id ORDER BY i.id LIMIT 3)) ";
        prepare(page_, std::string(pageColumns) +
                           "FROM orders o LEFT JOIN customers c ON c.id = o.customer_id "
                           "WHERE +o.status IN (0, 1, 10) ORDER BY o.created_at DESC, o.id DESC LIMIT 100");
        // A text contained anywhere can use no index: every order is read once in the table's order,
        // the 100 newest of those found are sorted, and only their rows are made.
        prepare(search_, std::string(pageColumns) +
                             "FROM (SELECT id FROM orders NOT INDEXED WHERE status IN (0, 1, 10) "
                             "AND (reference LIKE ?1 ESCAPE '\\' "
                             "OR customer_id IN (SELECT id FROM customers WHERE name LIKE ?1 ESCAPE '\\') "
                             "OR payment_method LIKE ?1 ESCAPE '\\') "
                             "ORDER BY created_at DESC, id DESC LIMIT 100) m "
                             "JOIN orders o ON o.id = m.id LEFT JOIN customers c ON c.id = o.customer_id "
                             "ORDER BY o.created_at DESC, o.id DESC");
        prepare(customer_, "SELECT name, balance FROM customers WHERE id = ?");
    }

    // The first page, its rows and their figures (revenue without held tickets, synced, pending).
    std::size_t page(double* revenue) { return pageRows(page_, revenue); }
    std::size_t search(const std::string& text) {
        const std::string pattern = "%" + text + "%";
        sqlite3_bind_text(search_, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
        double revenue = 0;
        return pageRows(search_, &revenue);
    }

    // The opened order's customer, as the detail panel shows it.
    std::optional<std::pair<std::string, double>> customer(std::int64_t id) {
        std::optional<std::pair<std::string, double>> found;
        sqlite3_bind_int64(customer_, 1, id);
        if (sqlite3_step(customer_) == SQLITE_ROW)
            found.emplace(columnText(customer_, 0), sqlite3_column_double(customer_, 1));
        sqlite3_reset(customer_);
        return found;
    }
    ~BareReader() {
        for (auto* s : {latest_, month_, order_, lines_, refund_, page_, search_, customer_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    BareReader(const BareReader&) = delete;
    BareReader& operator=(const BareReader&) = delete;

    void open() { sqlite3_exec(db_, "SELECT 1", nullptr, nullptr, nullptr); }

    std::vector<BareSummary> latest(int limit) {
        sqlite3_bind_int(latest_, 1, limit);
        return summaries(latest_);
    }

    std::vector<BareSummary> month(std::int64_t from, std::int64_t to) {
        sqlite3_bind_int64(month_, 1, from);
        sqlite3_bind_int64(month_, 2, to);
        return summaries(month_);
    }

    std::optional<BareOrder> order(std::int64_t id) {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        std::optional<BareOrder> out;
        sqlite3_bind_int64(order_, 1, id);
        if (sqlite3_step(order_) == SQLITE_ROW) {
            BareOrder o;
            o.id = sqlite3_column_int64(order_, 0);
            o.uuid = columnText(order_, 1);
            o.reference = optionalText(order_, 2);
            o.total = sqlite3_column_double(order_, 3);
            o.taxTotal = sqlite3_column_double(order_, 4);
            o.subtotal = sqlite3_column_double(order_, 5);
            o.status = sqlite3_column_int(order_, 6);
            o.createdAt = sqlite3_column_int64(order_, 7);
            o.customerId = optionalInt(order_, 8);
            o.paymentMethod = columnText(order_, 9);
            if (sqlite3_column_type(order_, 10) != SQLITE_NULL)
                o.paymentDetails = Json::parse(columnText(order_, 10));
            sqlite3_bind_int64(lines_, 1, id);
            while (sqlite3_step(lines_) == SQLITE_ROW) {
                BareLine l;
                l.id = sqlite3_column_int64(lines_, 0);
                l.productId = sqlite3_column_int64(lines_, 1);
                l.variantId = optionalInt(lines_, 2);
                l.productName = columnText(lines_, 3);
                l.quantity = sqlite3_column_double(lines_, 4);
                l.price = sqlite3_column_double(lines_, 5);
                l.tax = sqlite3_column_double(lines_, 6);
                l.discount = sqlite3_column_double(lines_, 7);
                o.lines.push_back(std::move(l));
            }
            sqlite3_reset(lines_);
            out = std::move(o);
        }
        sqlite3_reset(order_);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return out;
    }

    bool refunded(std::int64_t id) {
        sqlite3_bind_int64(refund_, 1, id);
        const bool found = sqlite3_step(refund_) == SQLITE_ROW;
        sqlite3_reset(refund_);
        return found;
    }

private:
    std::size_t pageRows(sqlite3_stmt* s, double* revenue) {
        std::vector<std::pair<BareSummary, std::vector<std::string>>> rows;
        std::int64_t cents = 0;
        int synced = 0, pending = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            BareSummary o;
            o.id = sqlite3_column_int64(s, 0);
            o.uuid = columnText(s, 1);
            o.reference = optionalText(s, 2);
            o.createdAt = sqlite3_column_int64(s, 3);
            o.totalCents = std::llround(sqlite3_column_double(s, 4) * 100);
            o.status = sqlite3_column_int(s, 5);
            o.paymentMethod = columnText(s, 6);
            o.customerId = optionalInt(s, 7);
            o.customerName = optionalText(s, 8);
            o.cashier = optionalText(s, 9);
            o.refundOf = optionalInt(s, 10);
            o.refunded = sqlite3_column_int(s, 11) != 0;
            o.lineCount = sqlite3_column_int(s, 12);
            std::vector<std::string> names;
            if (sqlite3_column_type(s, 13) != SQLITE_NULL) {
                const std::string joined = columnText(s, 13);
                std::size_t from = 0;
                for (std::size_t at; (at = joined.find('\x1f', from)) != std::string::npos; from = at + 1)
                    names.push_back(joined.substr(from, at - from));
                names.push_back(joined.substr(from));
            }
            if (o.status != 10) cents += o.totalCents;
            (o.status == 1 ? synced : pending) += 1;
            rows.emplace_back(std::move(o), std::move(names));
        }
        sqlite3_reset(s);
        *revenue = static_cast<double>(cents) / 100;
        benchmark::DoNotOptimize(synced);
        benchmark::DoNotOptimize(pending);
        return rows.size();
    }

    void prepare(sqlite3_stmt*& s, const std::string& sql) {
        check(sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), db_,
              "prepare");
    }

    static std::vector<BareSummary> summaries(sqlite3_stmt* s) {
        std::vector<BareSummary> out;
        while (sqlite3_step(s) == SQLITE_ROW) {
            BareSummary o;
            o.id = sqlite3_column_int64(s, 0);
            o.uuid = columnText(s, 1);
            o.reference = optionalText(s, 2);
            o.createdAt = sqlite3_column_int64(s, 3);
            o.totalCents = std::llround(sqlite3_column_double(s, 4) * 100);
            o.status = sqlite3_column_int(s, 5);
            o.paymentMethod = columnText(s, 6);
            o.customerId = optionalInt(s, 7);
            o.customerName = optionalText(s, 8);
            o.cashier = optionalText(s, 9);
            o.refundOf = optionalInt(s, 10);
            o.refunded = sqlite3_column_int(s, 11) != 0;
            o.lineCount = sqlite3_column_int(s, 12);
            out.push_back(std::move(o));
        }
        sqlite3_reset(s);
        return out;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* latest_ = nullptr;
    sqlite3_stmt* month_ = nullptr;
    sqlite3_stmt* order_ = nullptr;
    sqlite3_stmt* lines_ = nullptr;
    sqlite3_stmt* refund_ = nullptr;
    sqlite3_stmt* page_ = nullptr;
    sqlite3_stmt* search_ = nullptr;
    sqlite3_stmt* customer_ = nullptr;
};

// The receipt of an opened order written by hand: ESC @, the shop's name centred in double size, one
// row per line (name, quantity × price, amount), the total, a feed and the cut.
QByteArray bareReceipt(const BareOrder& order) {
    QByteArray job;
    job.reserve(1024);
    job.append(
        "\x1b@\x1b"
        "a\x01\x1d!\x11",
        8);
    job.append("Atlas Market\n");
    job.append(
        "\x1d!\x00\x1b"
        "a\x00",
        6);
    job.append("Order #").append(QByteArray::number(static_cast<qlonglong>(order.id))).append('\n');
    for (const BareLine& l : order.lines) {
        job.append(QByteArray::fromStdString(l.productName)).append('\n');
        job.append("  ").append(QByteArray::number(l.quantity, 'g', 6)).append(" x ");
        job.append(QByteArray::number(l.price, 'f', 2)).append("    ");
        job.append(QByteArray::number(l.quantity * l.price, 'f', 2)).append('\n');
    }
    job.append("TOTAL ").append(QByteArray::number(order.total, 'f', 2)).append('\n');
    job.append("\n\n\n\x1dV\x00", 7);
    return job;
}

// ---- The reads, timed -----------------------------------------------------------------------------

struct World {
    std::shared_ptr<PosDatabase> db;
    std::unique_ptr<OrderRepositoryImpl> store;
    std::unique_ptr<BareReader> bare;
    std::unique_ptr<OrderHistory> history;

    explicit World(const QString& path)
        : db(std::make_shared<PosDatabase>(path)),
          store(std::make_unique<OrderRepositoryImpl>(db)),
          bare(std::make_unique<BareReader>(path)),
          history(std::make_unique<OrderHistory>(db)) {
        db->connection().ensureOpen();
        bare->open();
    }
};

std::unique_ptr<World> world;

double workerGapOnce() {
    bool done = false;
    std::size_t count = 0;
    auto read = [&]() -> QCoro::Task<void> {
        const auto orders = co_await world->history->completedBetween(kMonthStart, kMonthEnd);
        count = orders.size();
        done = true;
    };
    std::optional<QCoro::Task<void>> task;
    const double gap = largestGap([&] { task.emplace(read()); }, [&] { return done; });
    expect(count > 8000, "the month's orders");
    return gap;
}

// The rows come back to the window's thread, which takes them and lets them go, as the history's do.
double bareWorkerGapOnce() {
    bool done = false;
    std::size_t count = 0;
    std::thread worker;
    const double gap = largestGap(
        [&] {
            worker = std::thread([&] {
                BareReader reader(world->db->path());
                auto rows = std::make_shared<std::vector<BareSummary>>(
                    reader.month(kMonthStart.toSecsSinceEpoch(), kMonthEnd.toSecsSinceEpoch()));
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [&, rows] {
                        const std::vector<BareSummary> taken = std::move(*rows);
                        count = taken.size();
                        done = true;
                    },
                    Qt::QueuedConnection);
            });
        },
        [&] { return done; });
    worker.join();
    expect(count > 8000, "the month's orders");
    return gap;
}

// The history's read, awaited here as the window's thread awaits it.
template <class T>
T awaited(QCoro::Task<T> task) {
    return QCoro::waitFor(task);
}

// One run of a kind: its time in ms (the gap for the gap kinds).
double runOnce(const std::string& kind) {
    const std::int64_t from = kMonthStart.toSecsSinceEpoch();
    const std::int64_t to = kMonthEnd.toSecsSinceEpoch();
    if (kind == "latest") {
        return timed([] { expect(awaited(world->history->latest(100)).size() == 100, "100 orders"); });
    }
    if (kind == "latest_bare") {
        return timed([] { expect(world->bare->latest(100).size() == 100, "100 orders"); });
    }
    if (kind == "month") {
        return timed([] {
            expect(awaited(world->history->completedBetween(kMonthStart, kMonthEnd)).size() > 8000,
                   "the month");
        });
    }
    if (kind == "month_bare") {
        return timed([&] { expect(world->bare->month(from, to).size() > 8000, "the month"); });
    }
    if (kind == "open") {
        return timed([] {
            const auto order = awaited(world->history->order(kOpenedOrder));
            expect(order && order->items.size() == kLinesPerOrder, "the opened order");
        });
    }
    if (kind == "open_bare") {
        return timed([] {
            const auto order = world->bare->order(kOpenedOrder);
            expect(order && order->lines.size() == kLinesPerOrder, "the opened order");
        });
    }
    if (kind == "refund") {
        return timed([] {
            expect(world->store->hasRefundOf(kRefundedOrder), "refunded");
            expect(!world->store->hasRefundOf(kUnrefundedOrder), "not refunded");
        });
    }
    if (kind == "refund_bare") {
        return timed([] {
            expect(world->bare->refunded(kRefundedOrder), "refunded");
            expect(!world->bare->refunded(kUnrefundedOrder), "not refunded");
        });
    }
    if (kind == "page") {
        return timed([] {
            const auto rows = awaited(world->history->page({}));
            const auto shown = filterHistory(rows, HistoryFilter::all, {});
            const HistoryFigures figures = historyFigures(rows);
            expect(shown.size() == 100 && figures.orders == 100, "the first 100");
        });
    }
    if (kind == "page_bare") {
        return timed([] {
            double revenue = 0;
            expect(world->bare->page(&revenue) == 100, "the first 100");
        });
    }
    if (kind == "search") {
        return timed([] {
            const auto rows =
                awaited(world->history->page({.limit = 100, .after = {}, .search = "customer 77"}));
            expect(filterHistory(rows, HistoryFilter::all, "customer 77").size() == 100,
                   "Customer 77's orders");
        });
    }
    if (kind == "search_bare") {
        return timed([] { expect(world->bare->search("customer 77") == 100, "Customer 77's orders"); });
    }
    if (kind == "search_none") {
        return timed([] {
            expect(awaited(world->history->page({.limit = 100, .after = {}, .search = "zzz"})).empty(),
                   "nothing");
        });
    }
    if (kind == "search_none_bare") {
        return timed([] { expect(world->bare->search("zzz") == 0, "nothing"); });
    }
    if (kind == "reprint") {
        return timed([] {
            const auto opened = awaited(world->history->open(kOpenedOrder));
            expect(opened && opened->customerName, "the opened order");
            ReceiptSettings settings;
            settings.merchantName = QStringLiteral("Atlas Market");
            const QByteArray job =
                buildSaleReceiptEscPos(DocumentContext(settings, QStringLiteral("en")), opened->order);
            expect(job.size() > 200, "the receipt job");
        });
    }
    if (kind == "reprint_bare") {
        return timed([] {
            const auto order = world->bare->order(kOpenedOrder);
            expect(order && order->customerId && world->bare->customer(*order->customerId),
                   "the opened order");
            expect(bareReceipt(*order).size() > 200, "the receipt job");
        });
    }
    if (kind == "gap") return workerGapOnce();
    if (kind == "gap_bare") return bareWorkerGapOnce();
    throw std::runtime_error("unknown kind " + kind);
}

const std::vector<std::pair<std::string, std::string>> kKinds = {
    {"latest", "latest 100 history rows (< 10 ms)"},
    {"month", "history rows of one month (< 50 ms)"},
    {"open", "one order opened with its lines"},
    {"page", "history screen's first 100 rows with figures (< 100 ms)"},
    {"search", "search over all orders, a customer's newest 100 (< 50 ms)"},
    {"search_none", "search over all orders, nothing found (< 50 ms)"},
    {"reprint", "reprint: order opened + ESC/POS job built (< 5 ms)"},
    {"refund", "\"already refunded\" check, refunded + not (< 1 ms)"},
    {"gap", "largest window-thread gap, month read on the worker (< 16 ms)"},
};

}  // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("kv.database.debug=false\nkortiva.*.info=false"));
    // The ESC/POS receipt's painted lines want a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--cold") == 0) {
        world = std::make_unique<World>(QString::fromLocal8Bit(argv[3]));
        // The reads find the worker's connection open, as the bare ones find theirs; the gap is that of
        // the history's first read.
        if (std::strcmp(argv[2], "gap") != 0) awaited(world->history->hasRefundOf(0));
        const double ms = runOnce(argv[2]);
        std::printf("%.4f\n", ms);
        std::fflush(stdout);
        std::_Exit(0);
    }

    QTemporaryDir data;
    const QString path = QDir(data.path()).filePath(QStringLiteral("orders_100k.sqlite"));
    std::printf("writing %d orders of %d lines...\n", kOrders, kLinesPerOrder);
    std::fflush(stdout);
    fillOrders(path);
    world = std::make_unique<World>(path);

    PairedFigures figures(kKinds, runOnce, [](const std::string& k) {
        return k.rfind("month", 0) == 0 || k.rfind("gap", 0) == 0 || k.rfind("search", 0) == 0 ? 20 : 200;
    });
    figures.registerWarm();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    figures.print("100,000 orders x 5 lines, ms (medians)", 66, QCoreApplication::applicationFilePath(),
                  path);
    world.reset();
    return 0;
}
