// The sales reports over a month of 30,000 orders of 5 lines each, in a terminal database of 200,000
// orders (1,000 a day over 200 days from 1 January 2025; cash, card, cheque, credit and transfer
// sales by six cashiers, one in fifty a refund, held tickets among them). The month is April 2025
// (UTC), resolved as the reports page resolves it. Each figure beside the bare way to do the same
// work:
//
// - summary: readSalesSummary on a connection to the terminal's database: the month's count,
//   revenue, tax, subtotal, the four methods and the cash due, summed in SQL (< 200 ms). Bare: one
//   prepared sqlite3 statement of the same sums on the same file and index.
// - summary_worker: the same through ReportReads (the page's worker connection), awaited on this
//   thread's event loop. Bare: the bare statement.
// - cashiers: readCashierFigures: the month's orders by cashier in order of first sight. Bare: one
//   prepared statement grouping by the cashier, ordered by the newest order of each.
// - gap: the largest gap between the ticks of a 1 ms timer on this thread (the window's) while the
//   summary is read on the worker (< 16 ms). Bare: the bare statement on a thread of its own, its
//   figures handed back through the event loop.
//
// Warm: Google Benchmark's loop in one process (the median of the repetitions is printed). Cold: the
// first read in a fresh process (the database opened first, untimed), the median of five child
// processes started by this program.
//
//   build/bin/reports_bench            (build in Release or RelWithDebInfo)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "features/database/pos_database.h"
#include "features/reports/data/report_reads.h"
#include "paired_figures.h"

using namespace kv;
using namespace kv::bench;

namespace {

constexpr int kOrders = 200'000;
constexpr int kLinesPerOrder = 5;
constexpr int kPerDay = 1'000;
constexpr int kMonthOrders = 30'000;
const std::int64_t kStart = 1'735'689'600;  // 2025-01-01 00:00 UTC

std::int64_t createdAt(std::int64_t id) {
    return kStart + (id - 1) * 86'400 / kPerDay;
}

const char* methodOf(std::int64_t id) {
    static const char* const methods[] = {"cash", "cash", "card", "Cash ", "cheque", "credit", "virement"};
    return methods[id % 7];
}

const char* cashierOf(std::int64_t id) {
    static const char* const names[] = {"Nadia", "Omar", "Sara", "Youssef", "Amina", "Karim"};
    return names[(id / 37) % 6];
}

ReportSpan month() {
    return resolveReportRange(ReportRange::month,
                              QDateTime(QDate(2025, 4, 15), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc(),
                              std::nullopt, std::nullopt);
}

void fill(const QString& path) {
    {
        PosDatabase made(path);
        made.connection().ensureOpen();
    }
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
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
        const bool refund = id % 50 == 0;
        const bool held = id % 97 == 0;
        const double sign = refund ? -1 : 1;
        const std::string uuid = "order-" + std::to_string(id);
        const std::string details =
            refund
                ? R"({"paid":-62.5,"due":0,"mode":"refund","cashier":")" + std::string(cashierOf(id)) + "\"}"
            : id % 11 == 0 ? R"({"paid":42.5,"due":20,"cashier_name":")" + std::string(cashierOf(id)) + "\"}"
                           : R"({"paid":62.5,"due":0,"tendered":100,"change":37.5,"cashier":")" +
                                 std::string(cashierOf(id)) + "\"}";
        sqlite3_bind_int64(order, 1, id);
        sqlite3_bind_text(order, 2, uuid.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(order, 3, sign * 62.5);
        sqlite3_bind_double(order, 4, sign * 10.42);
        sqlite3_bind_double(order, 5, sign * 52.08);
        sqlite3_bind_text(order, 6, methodOf(id), -1, SQLITE_STATIC);
        sqlite3_bind_text(order, 7, details.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(order, 8, held ? 10 : id < kOrders - 500 ? 1 : 0);
        sqlite3_bind_int64(order, 9, createdAt(id));
        if (refund) {
            sqlite3_bind_int64(order, 10, id - 7);
        } else {
            sqlite3_bind_null(order, 10);
        }
        check(sqlite3_step(order), db, "order");
        sqlite3_reset(order);
        writeOrderLines(db, line, id, kLinesPerOrder, sign);
    }
    sqlite3_finalize(order);
    sqlite3_finalize(line);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

// ---- The bare reads -----------------------------------------------------------------------------

struct BareSummary {
    std::int64_t count = 0;
    double revenue = 0, tax = 0, subtotal = 0, due = 0;
    double totals[4] = {0, 0, 0, 0};
    std::int64_t counts[4] = {0, 0, 0, 0};
};
struct BareCashier {
    std::string name;
    std::int64_t count = 0;
    double revenue = 0;
};

class BareReader {
public:
    explicit BareReader(const QString& path) {
        check(sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                              nullptr),
              db_, "open");
        prepare(summary_, R"sql(
SELECT COUNT(*), TOTAL(total), TOTAL(tax_total), TOTAL(subtotal),
       TOTAL(CASE WHEN m = 'cash' THEN total END), TOTAL(m = 'cash'),
       TOTAL(CASE WHEN m = 'card' THEN total END), TOTAL(m = 'card'),
       TOTAL(CASE WHEN m = 'credit' THEN total END), TOTAL(m = 'credit'),
       TOTAL(CASE WHEN m = 'cheque' THEN total END), TOTAL(m = 'cheque'),
       TOTAL(CASE WHEN m = 'cash' THEN payment_details ->> '$.due' END)
FROM (SELECT total, tax_total, subtotal, payment_details, lower(trim(payment_method)) AS m FROM orders
      WHERE status IN (0, 1) AND created_at >= ?1 AND created_at <= ?2))sql");
        prepare(cashiers_, R"sql(
SELECT c, COUNT(*), TOTAL(total) FROM (
  SELECT total, created_at, id,
         COALESCE(payment_details ->> '$.cashier_name', payment_details ->> '$.cashier', 'Unknown') AS c
  FROM orders WHERE status IN (0, 1) AND created_at >= ?1 AND created_at <= ?2)
GROUP BY c ORDER BY MAX(created_at * 4294967296 + id) DESC)sql");
    }
    ~BareReader() {
        sqlite3_finalize(summary_);
        sqlite3_finalize(cashiers_);
        sqlite3_close(db_);
    }
    BareReader(const BareReader&) = delete;
    BareReader& operator=(const BareReader&) = delete;

    void open() { sqlite3_exec(db_, "SELECT 1", nullptr, nullptr, nullptr); }

    BareSummary summary(const ReportSpan& span) {
        BareSummary s;
        bind(summary_, span);
        while (sqlite3_step(summary_) == SQLITE_ROW) {
            s.count = sqlite3_column_int64(summary_, 0);
            s.revenue = sqlite3_column_double(summary_, 1);
            s.tax = sqlite3_column_double(summary_, 2);
            s.subtotal = sqlite3_column_double(summary_, 3);
            for (int m = 0; m < 4; ++m) {
                s.totals[m] = sqlite3_column_double(summary_, 4 + 2 * m);
                s.counts[m] = static_cast<std::int64_t>(sqlite3_column_double(summary_, 5 + 2 * m));
            }
            s.due = sqlite3_column_double(summary_, 12);
        }
        sqlite3_reset(summary_);
        return s;
    }

    std::vector<BareCashier> cashiers(const ReportSpan& span) {
        std::vector<BareCashier> out;
        bind(cashiers_, span);
        while (sqlite3_step(cashiers_) == SQLITE_ROW) {
            out.push_back({columnText(cashiers_, 0), sqlite3_column_int64(cashiers_, 1),
                           sqlite3_column_double(cashiers_, 2)});
        }
        sqlite3_reset(cashiers_);
        return out;
    }

private:
    void prepare(sqlite3_stmt*& s, const char* sql) {
        check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), db_, "prepare");
    }
    static void bind(sqlite3_stmt* s, const ReportSpan& span) {
        sqlite3_bind_int64(s, 1, span.start.toSecsSinceEpoch());
        sqlite3_bind_int64(s, 2, span.end.toSecsSinceEpoch());
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* summary_ = nullptr;
    sqlite3_stmt* cashiers_ = nullptr;
};

// ---- The reads, timed ---------------------------------------------------------------------------

struct World {
    QString path;
    std::shared_ptr<PosDatabase> db;
    std::unique_ptr<BareReader> bare;
    std::unique_ptr<ReportReads> reads;

    explicit World(const QString& file)
        : path(file),
          db(std::make_shared<PosDatabase>(file)),
          bare(std::make_unique<BareReader>(file)),
          reads(std::make_unique<ReportReads>(db)) {
        db->connection().ensureOpen();
        (void)QDateTime::currentDateTime().toString();
        bare->open();
    }
};

std::unique_ptr<World> world;

// The month holds 30,000 orders, of which the held tickets do not count.
constexpr int kMonthCompleted = kMonthOrders - kMonthOrders / 97 - 1;

void checkSummary(const SalesSummary& s) {
    expect(s.orderCount >= kMonthCompleted - 2 && s.orderCount <= kMonthOrders, "the month's orders");
    expect(s.cash.count > 0 && s.card.count > 0 && s.cashDue > 0, "the month's methods");
}

double workerGapOnce() {
    bool done = false;
    int count = 0;
    auto read = [&]() -> QCoro::Task<void> {
        const SalesSummary s = co_await world->reads->summary(month(), std::nullopt, false);
        count = s.orderCount;
        done = true;
    };
    std::optional<QCoro::Task<void>> task;
    const double gap = largestGap([&] { task.emplace(read()); }, [&] { return done; });
    expect(count >= kMonthCompleted - 2, "the month's orders");
    return gap;
}

double bareWorkerGapOnce() {
    bool done = false;
    std::int64_t count = 0;
    std::thread worker;
    const double gap = largestGap(
        [&] {
            worker = std::thread([&] {
                BareReader reader(world->path);
                const BareSummary s = reader.summary(month());
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [&, s] {
                        count = s.count;
                        done = true;
                    },
                    Qt::QueuedConnection);
            });
        },
        [&] { return done; });
    worker.join();
    expect(count >= kMonthCompleted - 2, "the month's orders");
    return gap;
}

double runOnce(const std::string& kind) {
    const ReportSpan span = month();
    if (kind == "summary") {
        return timed(
            [&] { checkSummary(readSalesSummary(world->db->connection(), span, std::nullopt, false)); });
    }
    if (kind == "summary_worker") {
        return timed([&] { checkSummary(QCoro::waitFor(world->reads->summary(span, std::nullopt, false))); });
    }
    if (kind == "summary_bare" || kind == "summary_worker_bare") {
        return timed([&] {
            const BareSummary s = world->bare->summary(span);
            expect(s.count >= kMonthCompleted - 2 && s.counts[0] > 0, "the month's orders");
        });
    }
    if (kind == "cashiers") {
        return timed([&] {
            const CashierFigures f = readCashierFigures(world->db->connection(), span);
            expect(f.byFirstSight.size() == 6 && f.orderCount >= kMonthCompleted - 2, "six cashiers");
        });
    }
    if (kind == "cashiers_bare") {
        return timed([&] { expect(world->bare->cashiers(span).size() == 6, "six cashiers"); });
    }
    if (kind == "gap") return workerGapOnce();
    if (kind == "gap_bare") return bareWorkerGapOnce();
    throw std::runtime_error("unknown kind " + kind);
}

const std::vector<std::pair<std::string, std::string>> kKinds = {
    {"summary", "summary of a month, 30,000 orders (< 200 ms)"},
    {"summary_worker", "the same through the page's worker connection (< 200 ms)"},
    {"cashiers", "the month by cashier"},
    {"gap", "largest window-thread gap, summary read on the worker (< 16 ms)"},
};

}  // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("kv.database.debug=false\nkortiva.*.info=false"));
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--cold") == 0) {
        world = std::make_unique<World>(QString::fromLocal8Bit(argv[3]));
        const double ms = runOnce(argv[2]);
        std::printf("%.4f\n", ms);
        std::fflush(stdout);
        std::_Exit(0);
    }

    QTemporaryDir data;
    const QString path = QDir(data.path()).filePath(QStringLiteral("reports_200k.sqlite"));
    std::printf("writing %d orders of %d lines...\n", kOrders, kLinesPerOrder);
    std::fflush(stdout);
    fill(path);
    world = std::make_unique<World>(path);

    PairedFigures figures(kKinds, runOnce, [](const std::string&) { return 20; });
    figures.registerWarm();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    figures.print("200,000 orders x 5 lines, a month of 30,000, ms (medians)", 66,
                  QCoreApplication::applicationFilePath(), path);
    world.reset();
    return 0;
}
