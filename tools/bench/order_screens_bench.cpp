// The order history and the back office's orders tab on screen over a year of sales: 100,000 sales
// of 5 lines over 365 days (cash, card, credit and cheque; one in four for one of 2,000 customers,
// one in fifty a refund, the newest 300 not yet sent and held tickets among them), in the
// terminal's database, each screen in a 1366 × 768 window.
//
// A visit is what a cashier does there, step by step: the history's first page, searches (a
// customer's name, a reference, "#" and a local id, an amount, a word no order holds; a different
// one each step, as a user types them), the search cleared, the sidebar's filters, "load more", an
// order opened in the detail panel and closed again, and back to the till; the tab's first page,
// the panel's search (a local id, a reference, part of an identifier) and its clearing, the three
// filters, an order's popup opened and closed, and leaving the tab. For each step:
//
// - held: the window thread's largest gap (a 1 ms timer's ticks, the step's own call counted as one
//   gap) from the step until what it shows is painted and its animation has ended (< 16 ms);
// - paint: the time from the step until the window has painted what it shows (< 100 ms);
//
// and over a visit, the process's resident memory after its first page and after 20 steps
// (< 20 MiB growth).
//
// Each beside a bare way doing the same work as a good engineer would write it without the screen's
// kit: plain sqlite3 statements on the same file and indexes on a thread of their own, the rows
// handed back through the event loop into a QAbstractListModel (or a table model) shown by a
// QListView with a small delegate (or a QTableView), the filters and the tab's search over the rows
// in memory, the opened order in a column of labels, the popup a QDialog of labels.
//
// Warm: visits in one process after one untimed visit, the screen's and the bare visits taking
// turns (the same minutes of a loaded machine), every occurrence of a step a sample. Cold: the first
// occurrence of each step in a fresh process started by this program for one visit (the database
// opened first, untimed). Figures are medians with their least and largest.
//
//   build/bin/order_screens_bench [--orders=N] [--visits=N] [--cold=N] [--dir=D] [--json=FILE]
//
// --dir=D keeps the database in D between runs (made when missing there); --json writes every
// figure for scripts/bench.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cold_runs.h"
#include "core/ui/dialog.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "core/ui/sliding_panel.h"
#include "features/database/pos_database.h"
#include "features/orders/data/order_reads.h"
#include "features/orders/presentation/orders_history_screen.h"
#include "features/orders/presentation/orders_tab.h"
#include "order_file.h"
#include "paired_figures.h"
#include "screen_steps.h"

using namespace kv;
using namespace kv::bench;

namespace {

// Set once in main from --orders, before anything reads it. The database's file name, every stored
// sale and the ranges the searches draw from follow from it, so a cold child process is handed the
// same number as its parent.
int orderCount = 100'000;
constexpr int kLinesPerOrder = 5;
constexpr int kCustomers = 2'000;
// The newest ids, those above orderCount - kPending, are the sales not yet sent: 99,701 to 100,000
// with the default count. The reference searches draw from the ids below that limit, so orderCount
// has to be larger than this.
constexpr int kPending = 300;
const std::int64_t kStart = 1'735'689'600;  // 2025-01-01 00:00 UTC
constexpr std::int64_t kSpan = 365LL * 24 * 3600;

// ---- The stored sales ---------------------------------------------------------------------------

const char* const kFirstNames[] = {"Amina",   "Youssef", "Fatima", "Karim", "Salma", "Omar",  "Nadia",
                                   "Hamza",   "Leila",   "Mehdi",  "Sara",  "Anas",  "Imane", "Rachid",
                                   "Khadija", "Adil",    "Zineb",  "Tarik", "Hind",  "Samir"};
const char* const kLastNames[] = {"Benali",  "El Amrani", "Tazi",     "Alaoui",  "Bennani",
                                  "Idrissi", "Chraibi",   "Fassi",    "Berrada", "Kettani",
                                  "Lahlou",  "Sqalli",    "Ouazzani", "Tahiri",  "Belkadi",
                                  "Naciri",  "Guessous",  "Zniber",   "Hajji",   "Mansouri"};
const char* const kProducts[] = {"Atlas Mint Tea 250g", "Olive Oil 1L",    "Couscous 1kg",
                                 "Dates Medjool 500g",  "Argan Oil 100ml", "Saffron 1g",
                                 "Honey 500g",          "Sardines 125g",   "Bread",
                                 "Sugar cone",          "Olives 1kg",      "Almonds 250g",
                                 "Harissa 200g",        "Semolina 1kg",    "Msemen",
                                 "Fresh Milk 1L"};

// The first name turns over with each id and the last name after every 20, so the pair repeats
// after 400 ids; the id at the end keeps each name unique. Id 45 takes first name 5 and last name
// 2 (45 / 20) and ends in 45.
std::string customerName(int id) {
    return std::string(kFirstNames[id % 20]) + " " + kLastNames[(id / 20) % 20] + " " + std::to_string(id);
}

// The last digit of the id decides: 0 to 5 cash, 6 and 7 card, 8 credit, 9 cheque. Refunds have
// ids divisible by 50 and so come out as cash.
const char* methodOf(std::int64_t id) {
    switch (id % 10) {
        case 6:
        case 7:
            return "card";
        case 8:
            return "credit";
        case 9:
            return "cheque";
        default:
            return "cash";
    }
}

// With 100,000 sales, ids to 99,700 are synced; of the 300 after them, the 12 divisible by 25
// (99,725, 99,750 up to 100,000) are held and the other 288 pending.
int statusOf(std::int64_t id) {
    if (id <= orderCount - kPending) return Order::kSynced;
    return id % 25 == 0 ? Order::kHeld : Order::kPending;
}

// Id 42 gives KV-0000042. The number is padded to seven digits, and the longest positive 64-bit id
// still fits the buffer: 3 characters, 19 digits and the ending zero make 23 of 24.
std::string referenceOf(std::int64_t id) {
    char text[24];
    std::snprintf(text, sizeof text, "KV-%07lld", static_cast<long long>(id));
    return text;
}

// Worked out from the id alone, so that a search can name the amount of a stored sale without
// reading the database. The cents run from 500 to 60,499: id 1 gives 7,919 + 500 = 8,419, or
// 84.19. As 7919 shares no factor with 60,000, an amount comes back only after 60,000 ids. A
// refund stores the same amount negated.
double totalOf(std::int64_t id) {
    return static_cast<double>((id * 7919) % 60'000 + 500) / 100;
}

// Times never go down as ids go up, so the newest sales are the highest ids, which the search
// texts rely on. Multiplying before dividing keeps the spacing right: 100,000 sales lie 315.36 s
// apart, where a step divided first would be cut to 315 s and the year would end early. The
// product, about 3.2e12, is far inside 64 bits.
std::int64_t createdAtOf(std::int64_t id) {
    return kStart + (id - 1) * kSpan / orderCount;
}

// Writes the sales as the order store does, into a file the terminal's database made (its tables and
// indexes), in one transaction through prepared statements.
void writeYearOfSales(const QString& path) {
    sqlite3* db = beginOrderFile(path);
    writeCustomers(db, kCustomers, customerName, [](int id) { return id % 7 == 0 ? -120.5 : 0.0; });
    sqlite3_stmt* order = nullptr;
    sqlite3_stmt* line = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO orders (id, uuid, reference, total, tax_total, subtotal, payment_method, "
              "payment_details, status, created_at, refund_of, customer_id) "
              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
              -1, &order, nullptr),
          db, "prepare");
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO order_items (order_id, product_id, variant_id, product_name, quantity, "
              "price, tax, discount) VALUES (?,?,NULL,?,?,?,?,0)",
              -1, &line, nullptr),
          db, "prepare");
    for (std::int64_t id = 1; id <= orderCount; ++id) {
        // The first refund is id 50, so the sale it refers to, id - 7, exists and was written
        // before it; that id leaves 43 when divided by 50 and so is not a refund itself.
        const bool refund = id % 50 == 0;
        const double sign = refund ? -1 : 1;
        const double total = sign * totalOf(id);
        const char* method = methodOf(id);
        // The number in the middle is different for each id (id 99,950 gives 1,699,650).
        // Typing::tabText works out the same number to search for part of an identifier, so the
        // two formulas have to change together.
        const std::string uuid = "4f1c2a9e-" + std::to_string(id * 7 + 1'000'000) + "-sale";
        // Three shapes: a refund names its original sale, a credit sale owes its whole total, and
        // any other is paid in full with 20 more tendered. The refund is tested first because its
        // method, cash, would otherwise give it the last shape.
        const std::string details =
            refund ? R"({"paid":)" + std::to_string(total) +
                         R"(,"due":0,"mode":"refund","original_order_id":)" + std::to_string(id - 7) + "}"
            : std::strcmp(method, "credit") == 0
                ? R"({"paid":0,"due":)" + std::to_string(total) + R"(,"cashier":"Nadia"})"
                : R"({"paid":)" + std::to_string(total) + R"(,"tendered":)" + std::to_string(total + 20) +
                      R"(,"due":0,"cashier":"Nadia"})";
        const int status = statusOf(id);
        const std::string reference = referenceOf(id);
        sqlite3_bind_int64(order, 1, id);
        sqlite3_bind_text(order, 2, uuid.c_str(), -1, SQLITE_TRANSIENT);
        // Only a synced sale gets a reference. The others are shown and searched by their local
        // id.
        if (status == Order::kSynced) {
            sqlite3_bind_text(order, 3, reference.c_str(), -1, SQLITE_TRANSIENT);
        } else {
            // Bindings outlive sqlite3_reset, so the null has to be bound: without it the first
            // sale not yet sent would keep the reference of the synced sale written before it. The
            // same holds for refund_of and customer_id below.
            sqlite3_bind_null(order, 3);
        }
        sqlite3_bind_double(order, 4, total);
        // A sixth of the total is tax and five sixths the subtotal, as with a 20% tax included in
        // the price: a total of 120 splits into 20 and 100. A refund's negative total makes both
        // parts negative.
        sqlite3_bind_double(order, 5, total / 6);
        sqlite3_bind_double(order, 6, total - total / 6);
        sqlite3_bind_text(order, 7, method, -1, SQLITE_STATIC);
        sqlite3_bind_text(order, 8, details.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(order, 9, status);
        sqlite3_bind_int64(order, 10, createdAtOf(id));
        if (refund) {
            sqlite3_bind_int64(order, 11, id - 7);
        } else {
            // Left unbound, sale 51 would still point at sale 43, the original of refund 50.
            sqlite3_bind_null(order, 11);
        }
        if (id % 4 == 0) {
            // The remainder is 0 to 1,999, and adding 1 brings it to a customer id from 1 to
            // 2,000: sale 4 gives 124 + 1 = 125.
            sqlite3_bind_int64(order, 12, (id * 31) % kCustomers + 1);
        } else {
            sqlite3_bind_null(order, 12);
        }
        check(sqlite3_step(order), db, "order");
        // A statement that has been stepped must be reset before new values can be bound to it;
        // the next sale reuses this one.
        sqlite3_reset(order);
        for (int l = 0; l < kLinesPerOrder; ++l) {
            // Five consecutive places in the list of 16 products, wrapping round at its end, so a
            // sale has no product twice. Sale 1 takes places 7 to 11. The stored product id is the
            // place plus 1.
            const std::int64_t product = (id * 7 + l) % 16;
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int64(line, 2, product + 1);
            sqlite3_bind_text(line, 3, kProducts[product], -1, SQLITE_STATIC);
            // The quantities are 1 to 5, which add up to 15, and each unit costs a fifteenth of
            // the total, so the lines sum to the order's total. A refund carries its sign in the
            // quantity and leaves the price positive.
            sqlite3_bind_double(line, 4, sign * (l + 1));
            sqlite3_bind_double(line, 5, totalOf(id) / 15);
            // A ninetieth of the total is a sixth of the unit price, the same share the order
            // gives to tax.
            sqlite3_bind_double(line, 6, totalOf(id) / 90);
            check(sqlite3_step(line), db, "line");
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(order);
    sqlite3_finalize(line);
    endOrderFile(db);
}

// ---- What a user types --------------------------------------------------------------------------

// The history's search texts, lower-cased as the search field hands them over, different at every
// step: a customer's name, a reference (part of one), "#" and the local id of a sale not yet sent,
// an amount, and a word no order holds.
class Typing {
public:
    // The same seed gives the same texts and the same rows to open. The screen's visit and the
    // bare visit get equal seeds, so both do the same work.
    explicit Typing(unsigned seed) : random_(seed) {}

    // The step picks the kind of text in turn, and the random number picks which sale or customer
    // it names. Five searches in a row type one of each kind.
    QString historyText(int step) {
        switch (step % 5) {
            case 0:
                // The whole name with its id, in lower case; the bare search still finds it
                // because SQLite's LIKE ignores case for ASCII letters.
                return QString::fromStdString(customerName(pick(1, kCustomers))).toLower();
            case 1:
                // Drawn from the synced sales, the ones with a stored reference. The first three
                // characters are cut off: kv-0000042 is typed as 0000042.
                return QString::fromStdString(referenceOf(pick(1, orderCount - kPending))).toLower().mid(3);
            case 2:
                return QStringLiteral("#%1").arg(pick(orderCount - kPending + 1, orderCount));
            case 3:
                // Two decimals, as the amount is shown on the bare card. For a refund's id this is
                // the amount without its minus sign.
                return QString::number(totalOf(pick(1, orderCount)), 'f', 2);
            default:
                return QStringLiteral("zq%1x").arg(pick(100, 99'999));
        }
    }

    // The panel's search: a local id, part of a reference, part of an identifier.
    QString tabText(int step) {
        switch (step % 3) {
            case 0:
                // One of the newest 100 ids, which are the rows the bare tab has in memory.
                return QString::number(pick(orderCount - 99, orderCount));
            case 1:
                // The newest 100 synced sales, ids 99,601 to 99,700 with the default count, since
                // those after them have no reference. Cutting five characters from kv-0099650
                // leaves 99650.
                return QString::fromStdString(referenceOf(pick(orderCount - 399, orderCount - kPending)))
                    .toLower()
                    .mid(5);
            default:
                // The last five digits of the number in the sale's uuid: id 99,950 gives 1,699,650
                // and so 99650. Zeros in front are lost, but what remains is still a part of the
                // identifier.
                return QString::number((pick(orderCount - 99, orderCount) * 7 + 1'000'000) % 100'000);
        }
    }

    // Both ends can be drawn, and from must not be above to.
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

private:
    std::mt19937 random_;
};

// ---- The screens ----------------------------------------------------------------------------------

std::shared_ptr<PosDatabase> database;

// Both screens read from the shared database, and the reprint they are given finishes at once
// without printing.
OrderHistoryServices services() {
    return {.database = database, .reprint = [](Order) -> QCoro::Task<> { co_return; }};
}

// What a visit does to an order history, the screen's or the bare one.
struct HistoryHands {
    std::function<void()> open;  // the first page
    // A search, the first page and a further page are waited for through this, so it must already
    // be true when the call that starts the read returns; otherwise the step would pass for done
    // before its rows came. The bare history raises its count before posting the job for that
    // reason.
    std::function<bool()> busy;
    std::function<std::vector<std::int64_t>()> shown;  // the orders listed
    // Counts the orders loaded whatever the filter hides, so that "load more" can be seen to have
    // worked even if no new row passes the filter.
    std::function<std::size_t()> loaded;
    std::function<void(const QString&)> search;
    std::function<void(HistoryFilter)> filter;
    std::function<void()> loadMore;
    std::function<void(std::int64_t)> select;
    std::function<bool(std::int64_t)> opened;  // shown in the detail panel
    std::function<bool()> detailIn;            // and the panel done moving in
    std::function<void()> closeDetail;
    std::function<bool()> detailOut;  // the panel gone
    std::function<void()> back;
    std::function<bool()> gone;
};

// The order history's visit: 21 steps after its first page, back to the till the last.
std::vector<Step> historyVisit(unsigned seed, const HistoryHands& h) {
    // These three are shared pointers because the steps run after this function has returned, and
    // each holds copies of what it captures. A step writes into loaded or opened, and its own
    // condition reads the value back.
    auto typing = std::make_shared<Typing>(seed);
    auto loaded = std::make_shared<std::size_t>(0);
    auto opened = std::make_shared<std::int64_t>(0);
    std::vector<Step> steps;
    // Not being busy is not enough here: the list must also hold a row, so an empty database would
    // leave this step unfinished.
    steps.push_back({"first page", h.open, [h] { return !h.busy() && !h.shown().empty(); }});
    int searches = 0;
    // The text is drawn while the list of steps is built, not when the step runs. The draws
    // therefore come in the same order for each visit of a seed, however long its reads take.
    const auto search = [&] {
        const QString text = typing->historyText(searches++);
        // Does not ask for a row, since one kind of text is a word that finds nothing.
        steps.push_back({"search", [h, text] { h.search(text); }, [h] { return !h.busy(); }});
    };
    const auto clear = [&] {
        steps.push_back({"clear search", [h] { h.search(QString()); }, [h] { return !h.busy(); }});
    };
    const auto filter = [&](HistoryFilter f) {
        // Counts as done when the call returns: a filter chooses among rows already loaded and
        // starts no read of its own in the bare history.
        steps.push_back({"filter", [h, f] { h.filter(f); }, [] { return true; }});
    };
    const auto more = [&] {
        // The count is taken when the step runs, just before the call, and the step is done when
        // it has grown. There must be a further page to load: with the bare history's pages of
        // 100, the two uses in a visit go from 100 to 200 and to 300 orders.
        steps.push_back({"load more",
                         [h, loaded] {
                             *loaded = h.loaded();
                             h.loadMore();
                         },
                         [h, loaded] { return !h.busy() && h.loaded() > *loaded; }});
    };
    const auto open = [&] {
        // One of the first eight rows, drawn now; which order stands there is known only when the
        // step runs.
        const std::size_t at = static_cast<std::size_t>(typing->pick(0, 7));
        steps.push_back({"open one",
                         [h, opened, at] {
                             // A shorter list gives its last row. The list must not be empty, so
                             // the visit opens an order only with the search cleared and the
                             // filter back on all.
                             const auto shown = h.shown();
                             *opened = shown.at(std::min(at, shown.size() - 1));
                             h.select(*opened);
                         },
                         [h, opened] { return h.opened(*opened); }, h.detailIn});
        // Hiding the panel may take an animation, so the end of the movement is given apart from
        // the condition for what is shown.
        steps.push_back({"close the order", h.closeDetail, [] { return true; }, h.detailOut});
    };
    // The order of the calls matters: the five searches type each kind of text once, the second of
    // them under the card filter, and both openings come when all loaded orders are listed. The
    // last search is left uncleared, so the way back starts from a list of finds.
    search();
    clear();
    filter(HistoryFilter::card);
    search();
    clear();
    filter(HistoryFilter::credit);
    filter(HistoryFilter::all);
    more();
    open();
    search();
    clear();
    more();
    filter(HistoryFilter::pending);
    filter(HistoryFilter::all);
    open();
    search();
    clear();
    search();
    steps.push_back({"back to the till", h.back, h.gone});
    return steps;
}

std::vector<Step> screenHistoryVisit(unsigned seed) {
    // The screen is made by the first step and deletes itself after closing. The QPointer, shared
    // by all the steps, turns null at that moment, and that is how the last step knows the screen
    // is gone.
    auto screen = std::make_shared<QPointer<OrdersHistoryScreen>>();
    const auto s = [screen] { return screen->data(); };
    return historyVisit(
        seed,
        {.open =
             [screen] { *screen = OrdersHistoryScreen::show(stage, services(), [](OrderActionResult) {}); },
         .busy = [s] { return s()->isBusy(); },
         .shown =
             [s] {
                 std::vector<std::int64_t> ids;
                 for (const HistoryRow& row : s()->shown()) ids.push_back(row.order.id);
                 return ids;
             },
         .loaded = [s] { return s()->loaded().size(); },
         .search = [s](const QString& text) { s()->setSearch(text); },
         .filter = [s](HistoryFilter f) { s()->setFilter(f); },
         .loadMore = [s] { s()->loadMore(); },
         .select = [s](std::int64_t id) { s()->selectOrder(id); },
         .opened = [s](std::int64_t id) { return s()->opened() && s()->opened()->order.id == id; },
         .detailIn = [s] { return s()->detail()->progress() >= 1; },
         .closeDetail = [s] { s()->closeDetail(); },
         .detailOut = [s] { return !s()->detail()->isVisible() && !s()->opened(); },
         .back = [s] { s()->close(); },
         .gone = [screen] { return screen->isNull(); }});
}

// What a visit does to an orders tab, the screen's or the bare one.
struct TabHands {
    std::function<void()> open;  // the first page
    std::function<bool()> loading;
    std::function<void(const QString&)> search;
    std::function<void(OrdersTabFilter)> filter;
    std::function<void(int)> openOrder;  // the popup of the row
    std::function<bool()> popupShown;
    std::function<void()> closePopup;
    std::function<bool()> popupGone;
    std::function<void()> leave;
};

// The orders tab's visit: 21 steps after its first page, leaving the tab the last.
std::vector<Step> tabVisit(unsigned seed, const TabHands& h) {
    auto typing = std::make_shared<Typing>(seed);
    std::vector<Step> steps;
    // Waits for the read alone; the search and filter steps after it work on the rows this one
    // brought and have nothing more to wait for.
    steps.push_back({"first page", h.open, [h] { return !h.loading(); }});
    int searches = 0;
    // Each search is followed by its clearing, so that no filter step or opened row after it meets
    // a list narrowed by typed text.
    const auto search = [&] {
        const QString text = typing->tabText(searches++);
        steps.push_back({"search", [h, text] { h.search(text); }, [] { return true; }});
        steps.push_back({"clear search", [h] { h.search(QString()); }, [] { return true; }});
    };
    const auto filter = [&](OrdersTabFilter f) {
        steps.push_back({"filter", [h, f] { h.filter(f); }, [] { return true; }});
    };
    // The row is drawn while the steps are built, like the texts, so the screen and the bare tab
    // open the same position. The popup is gone before the next step starts.
    const auto open = [&] {
        const int at = typing->pick(0, 7);
        steps.push_back({"open one", [h, at] { h.openOrder(at); }, h.popupShown});
        steps.push_back({"close the order", h.closePopup, [] { return true; }, h.popupGone});
    };
    search();
    filter(OrdersTabFilter::synced);
    search();
    filter(OrdersTabFilter::pending);
    open();
    filter(OrdersTabFilter::all);
    search();
    open();
    search();
    filter(OrdersTabFilter::synced);
    filter(OrdersTabFilter::all);
    search();
    open();
    steps.push_back({"leave the tab", h.leave, [] { return true; }});
    return steps;
}

std::vector<Step> screenTabVisit(unsigned seed) {
    // A plain pointer is enough for the tab, because only the leaving step deletes it and sets it
    // to null. The popup is followed by a QPointer, since it may delete itself when rejected.
    auto tab = std::make_shared<OrdersTab*>(nullptr);
    auto popup = std::make_shared<QPointer<ui::Dialog>>();
    const auto t = [tab] { return *tab; };
    return tabVisit(
        seed, {.open =
                   [tab] {
                       *tab = new OrdersTab(services(), MoneyFormat::fixed(QStringLiteral("DH")), stage);
                       stage->layout()->addWidget(*tab);
                   },
               .loading = [t] { return t()->isLoading(); },
               .search = [t](const QString& text) { t()->setSearchText(text); },
               .filter = [t](OrdersTabFilter f) { t()->setFilter(f); },
               .openOrder =
                   [t, popup](int at) {
                       // The row is held to the last one of the table, which must have at least
                       // one. The dialog is looked up under the stage right after the call, so
                       // showDetail has to have made it by the time it returns.
                       t()->showDetail(t()->model().record(std::min(at, t()->model().rowCount() - 1)));
                       *popup = stage->findChild<ui::Dialog*>();
                   },
               .popupShown = [popup] { return !popup->isNull() && (*popup)->isVisible(); },
               .closePopup = [popup] { (*popup)->reject(); },
               .popupGone = [popup] { return popup->isNull() || !(*popup)->isVisible(); },
               .leave =
                   [tab] {
                       // Deleted at once rather than later, so that the cost of taking the tab
                       // apart falls inside the step's own call and is measured.
                       delete *tab;
                       *tab = nullptr;
                   }});
}

// ---- The bare way ---------------------------------------------------------------------------------

// One thread with one read-only connection of its own, running the jobs given in order; a job hands
// its result back to the window's thread through the event loop.
class BareWorker {
public:
    // The path is turned into a std::string held by the thread's own function, so nothing of the
    // caller's QString is used from the other thread.
    explicit BareWorker(const QString& path) : thread_([this, file = path.toStdString()] { loop(file); }) {}
    // Blocks until the thread has run what is still queued, since the loop ends only on an empty
    // queue. What those jobs hand back arrives after the owner is gone and is dropped there.
    ~BareWorker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    BareWorker(const BareWorker&) = delete;
    BareWorker& operator=(const BareWorker&) = delete;

    // Called on the window's thread. Jobs run one at a time in the order posted, and each gets the
    // thread's own connection, which it must not keep.
    void post(std::function<void(sqlite3*)> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    // Runs `deliver` on the window's thread, once `owner` still exists.
    template <class F>
    static void handBack(QPointer<QObject> owner, F deliver) {
        // Posted to the application object, which outlives the widgets, and not to the owner,
        // which may be going away while the worker posts.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [owner, deliver = std::move(deliver)]() mutable {
                // Tested on the window's thread, the one that deletes the owner, so the owner
                // cannot disappear between the test and the call. The worker itself must not
                // follow the pointer.
                if (owner) deliver();
            },
            Qt::QueuedConnection);
    }

private:
    void loop(const std::string& file) {
        sqlite3* db = nullptr;
        // Opened, used and closed on this one thread, so SQLite's own lock on the connection is
        // not needed. Being read-only, it cannot change the file the screens are measured on.
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        for (;;) {
            std::function<void(sqlite3*)> job;
            {
                // The lock covers only the taking of the job and is released before the job runs;
                // otherwise a post from the window's thread would wait for a whole query.
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                // Woken with nothing queued means a stop was asked for. While jobs remain they are
                // run first, even after the stop.
                if (jobs_.empty()) break;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job(db);
        }
        sqlite3_close(db);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void(sqlite3*)>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

// A NULL column gives an empty string, which the callers rely on for a sale without a reference or
// a customer. The length is asked for after the text, because fetching the text may convert the
// value and change its size.
QString text(sqlite3_stmt* s, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(s, i)) : QString();
}

// A statement prepared for one run of a job.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        check(sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr), db, "prepare");
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Lets a Statement be passed straight to the sqlite3_bind and sqlite3_column functions.
    operator sqlite3_stmt*() const { return s_; }
    bool step() { return sqlite3_step(s_) == SQLITE_ROW; }

private:
    sqlite3_stmt* s_ = nullptr;
};

struct BareRow {
    std::int64_t id = 0;
    QString number, method, customer, names;
    int status = 0, lines = 0;
    std::int64_t createdAt = 0;
    double total = 0;
};

// The history's rows: the page's orders chosen by `from` (a select of ids with its order and limit),
// with their customer, their line count and their first three lines' names.
std::vector<BareRow> bareRows(sqlite3* db, const std::string& from,
                              const std::function<void(sqlite3_stmt*)>& bind) {
    // The ids are chosen and limited inside first, so the line count and the names are worked out
    // for at most a page of orders and not for the whole table. The left join keeps sales without
    // a customer. The order is stated again outside because a join does not promise to keep that
    // of the inner select.
    Statement s(db,
                "SELECT o.id, o.reference, o.created_at, o.total, o.status, o.payment_method, c.name, "
                "(SELECT count(*) FROM order_items i WHERE i.order_id = o.id), "
                "(SELECT group_concat(n, ' · ') FROM (SELECT product_name AS n FROM order_items i "
                "WHERE i.order_id = o.id ORDER BY i.id LIMIT 3)) "
                "FROM (" +
                    from +
                    ") m JOIN orders o ON o.id = m.id LEFT JOIN customers c ON c.id = o.customer_id "
                    "ORDER BY o.created_at DESC, o.id DESC");
    // The caller fills in the parameters, as only it knows which ones its inner select uses.
    bind(s);
    std::vector<BareRow> rows;
    while (s.step()) {
        BareRow r;
        r.id = sqlite3_column_int64(s, 0);
        const QString reference = text(s, 1);
        r.number = QStringLiteral("#") + (reference.isEmpty() ? QString::number(r.id) : reference);
        r.createdAt = sqlite3_column_int64(s, 2);
        r.total = sqlite3_column_double(s, 3);
        r.status = sqlite3_column_int(s, 4);
        r.method = text(s, 5);
        r.customer = text(s, 6);
        r.lines = sqlite3_column_int(s, 7);
        r.names = text(s, 8);
        rows.push_back(std::move(r));
    }
    return rows;
}

class BareListModel : public QAbstractListModel {
public:
    std::vector<BareRow> rows;
    std::int64_t selected = 0;

    void set(std::vector<BareRow> shown) {
        // When the new list starts with the ids already shown, as after "load more", rows are
        // inserted and the view keeps its scroll position; anything else resets the model. The
        // size test comes first because std::equal reads as many elements of the new list as the
        // old one has.
        const bool extends = shown.size() > rows.size() &&
                             std::equal(rows.begin(), rows.end(), shown.begin(),
                                        [](const BareRow& a, const BareRow& b) { return a.id == b.id; });
        if (extends) {
            // Both ends are included: going from 100 to 200 rows announces 100 to 199.
            beginInsertRows({}, static_cast<int>(rows.size()), static_cast<int>(shown.size()) - 1);
            rows = std::move(shown);
            endInsertRows();
            return;
        }
        beginResetModel();
        rows = std::move(shown);
        endResetModel();
    }
    // Announces a change for just the two cards whose ground changes, the old selection and the
    // new. The view repaints later from the event loop, so it finds the new id although that is
    // stored after the signals. Passing 0 clears the selection, as the stored ids start at 1.
    void select(std::int64_t id) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == selected || rows[i].id == id)
                Q_EMIT dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)));
        selected = id;
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    // Stays empty because the delegate reads the row from the model directly; the view needs the
    // model for its row count and change signals.
    QVariant data(const QModelIndex&, int) const override { return {}; }
};

// A card: a ground, the number and payment method, the time and customer, the names, the total.
class BareCardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Must be set before the first paint, and the model has to outlive the painting.
    const BareListModel* model = nullptr;

    // One size for all cards, which the view's uniform item sizes depend on.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {600, 90}; }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const BareRow& r = model->rows.at(static_cast<std::size_t>(index.row()));
        const QRect card = option.rect.adjusted(4, 4, -4, -4);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::lightGray);
        p->setBrush(r.id == model->selected ? QColor(Qt::cyan).lighter(180) : QColor(Qt::white));
        p->drawRoundedRect(card, 12, 12);
        p->setPen(Qt::black);
        p->drawText(card.adjusted(60, 8, -160, 0), Qt::AlignLeft | Qt::AlignTop,
                    r.number + QStringLiteral("  ") + r.method.toUpper() +
                        (r.status == Order::kHeld ? QStringLiteral("  HELD") : QString()));
        p->drawText(card.adjusted(60, 30, -160, 0), Qt::AlignLeft | Qt::AlignTop,
                    QLocale::c().toString(QDateTime::fromSecsSinceEpoch(r.createdAt),
                                          QStringLiteral("MMM d, yyyy  HH:mm")) +
                        QStringLiteral("  ") + r.customer);
        // The text rectangle leaves out 60 on the left and 160 on the right, so the names are cut
        // to the card's width less 220.
        p->drawText(card.adjusted(60, 52, -160, 0), Qt::AlignLeft | Qt::AlignTop,
                    option.fontMetrics.elidedText(r.names, Qt::ElideRight, card.width() - 220));
        p->drawText(card.adjusted(0, 8, -40, 0), Qt::AlignRight | Qt::AlignTop,
                    QString::number(r.total, 'f', 2) + QStringLiteral(" DH"));
        p->drawText(card.adjusted(0, 52, -40, 0), Qt::AlignRight | Qt::AlignTop,
                    QStringLiteral("%1 items").arg(r.lines));
        p->restore();
    }
};

// The order history done bare.
class BareHistory : public QWidget {
public:
    explicit BareHistory(QWidget* host) : QWidget(host), worker_(database->path()) {
        // The page lies over the stage as a child widget, which would otherwise let what is
        // beneath show through.
        setAutoFillBackground(true);
        auto* root = new QHBoxLayout(this);
        auto* side = new QVBoxLayout;
        const std::pair<const char*, HistoryFilter> filters[] = {
            {"All Orders", HistoryFilter::all}, {"Cash", HistoryFilter::cash},
            {"Card", HistoryFilter::card},      {"Credit", HistoryFilter::credit},
            {"Synced", HistoryFilter::synced},  {"Pending", HistoryFilter::pending}};
        for (const auto& [label, f] : filters) {
            auto* b = new QPushButton(QString::fromLatin1(label), this);
            connect(b, &QPushButton::clicked, this, [this, f] { setFilter(f); });
            side->addWidget(b);
        }
        count_ = new QLabel(this);
        side->addStretch(1);
        side->addWidget(count_);
        root->addLayout(side);
        auto* middle = new QVBoxLayout;
        auto* header = new QHBoxLayout;
        header->addWidget(new QLabel(QStringLiteral("Order History"), this), 1);
        search_ = new QLineEdit(this);
        header->addWidget(search_);
        middle->addLayout(header);
        auto* figures = new QHBoxLayout;
        for (auto*& f : figures_) {
            f = new QLabel(this);
            figures->addWidget(f);
        }
        middle->addLayout(figures);
        list_ = new QListView(this);
        // The view measures one card and takes it for all, so it need not ask for the size of each
        // row as pages are added.
        list_->setUniformItemSizes(true);
        list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list_->setModel(&model_);
        auto* delegate = new BareCardDelegate(list_);
        delegate->model = &model_;
        list_->setItemDelegate(delegate);
        connect(list_, &QListView::clicked, this,
                [this](const QModelIndex& i) { open(model_.rows.at(static_cast<std::size_t>(i.row())).id); });
        middle->addWidget(list_, 1);
        more_ = new QPushButton(QStringLiteral("Load more orders"), this);
        connect(more_, &QPushButton::clicked, this, [this] { loadMore(); });
        middle->addWidget(more_);
        root->addLayout(middle, 1);
        detail_ = new QWidget(this);
        detail_->setFixedWidth(340);
        detailColumn_ = new QVBoxLayout(detail_);
        detail_->hide();
        root->addWidget(detail_);
        // The page is placed over the whole host by hand, in no layout, and raised above what is
        // already there.
        setGeometry(host->rect());
        QWidget::show();
        raise();
        // Comes last, when the widgets the result is written into exist. The page is busy from
        // here until the rows are handed back.
        read(false);
    }

    // Counts jobs posted and not yet delivered, page reads and opened orders alike.
    bool busy() const { return waiting_ > 0; }
    std::size_t loadedCount() const { return loaded_.size(); }
    const std::vector<BareRow>& shown() const { return model_.rows; }
    bool opened(std::int64_t id) const { return openedId_ == id; }
    bool detailShown() const { return detail_->isVisible(); }

    // Needs no read: it chooses again among the rows in memory, after closing the panel, whose
    // order may no longer be listed.
    void setFilter(HistoryFilter f) {
        filter_ = f;
        closeDetail();
        showRows();
    }
    void setSearch(const QString& text) {
        // Only shows the text in the field; its change signal is connected to nothing, so this
        // starts no second search.
        search_->setText(text);
        searchText_ = text;
        closeDetail();
        // Clearing the text goes straight back to the loaded pages, which a search leaves
        // untouched, without a read. With a text, the old rows stay on screen until the finds
        // arrive.
        found_.clear();
        if (text.isEmpty()) {
            showRows();
        } else {
            read(false);
        }
    }
    void loadMore() { read(true); }
    // The card is highlighted at once, and the panel is filled when the worker hands the texts
    // back. Until then openedId_ is 0, so opened(id) turns true only when the labels are in place.
    void open(std::int64_t id) {
        model_.select(id);
        openedId_ = 0;
        ++waiting_;
        worker_.post([this, id, owner = QPointer<QObject>(this)](sqlite3* db) {
            Statement order(db,
                            "SELECT o.reference, o.created_at, o.payment_method, o.subtotal, o.tax_total, "
                            "o.total, c.name, c.balance FROM orders o LEFT JOIN customers c "
                            "ON c.id = o.customer_id WHERE o.id = ?");
            sqlite3_bind_int64(order, 1, id);
            // The worker makes plain strings only; the labels are widgets and have to be made on
            // the window's thread.
            QStringList texts;
            if (order.step()) {
                texts << text(order, 0)
                      << QDateTime::fromSecsSinceEpoch(sqlite3_column_int64(order, 1)).toString()
                      << text(order, 2) << QString::number(sqlite3_column_double(order, 3), 'f', 2)
                      << QString::number(sqlite3_column_double(order, 4), 'f', 2)
                      << QString::number(sqlite3_column_double(order, 5), 'f', 2) << text(order, 6)
                      << QString::number(sqlite3_column_double(order, 7), 'f', 2);
            }
            Statement lines(
                db, "SELECT product_name, quantity, price FROM order_items WHERE order_id = ? ORDER BY id");
            sqlite3_bind_int64(lines, 1, id);
            while (lines.step())
                texts << text(lines, 0) + QStringLiteral("  ") +
                             QString::number(sqlite3_column_double(lines, 1)) + QStringLiteral(" × ") +
                             QString::number(sqlite3_column_double(lines, 2), 'f', 2);
            BareWorker::handBack(owner, [this, id, texts] {
                --waiting_;
                // takeAt gives up both the layout item and its widget, so each is deleted here.
                // The stretch at the end has no widget, and deleting that null pointer does
                // nothing.
                while (QLayoutItem* item = detailColumn_->takeAt(0)) {
                    delete item->widget();
                    delete item;
                }
                for (const QString& t : texts) detailColumn_->addWidget(new QLabel(t, detail_));
                detailColumn_->addStretch(1);
                detail_->show();
                openedId_ = id;
            });
        });
    }
    // Also called by each search and filter, with the panel open or not; repeating it changes
    // nothing.
    void closeDetail() {
        detail_->hide();
        openedId_ = 0;
        model_.select(0);
    }

private:
    // The page after the last row of the list read (the first without), of the search's finds when
    // a search is typed; the latest read of each kind wins.
    void read(bool more) {
        const bool searching = !searchText_.isEmpty();
        std::vector<BareRow>& target = searching ? found_ : loaded_;
        std::optional<std::pair<std::int64_t, std::int64_t>> after;
        // The next page starts from the last row's time and id, not from a count of rows to skip,
        // so a later page costs no more than the first. When nothing is loaded yet, asking for
        // more reads the first page.
        if (more && !target.empty()) after = std::pair(target.back().createdAt, target.back().id);
        const std::string text = searchText_.toStdString();
        // Any newer read, of either list, makes this one stale. The number is compared when the
        // rows come back.
        const int generation = ++generation_;
        ++waiting_;
        worker_.post([this, after, text, more, searching, generation,
                      owner = QPointer<QObject>(this)](sqlite3* db) {
            std::string where = "status IN (0, 1, 10)";
            // Compares the pair as the list is sorted, so the id decides between sales of the same
            // second and none is repeated or left out. If a page ends at sale 99,901, the next
            // begins at 99,900.
            if (after) where += " AND (created_at, id) < (?2, ?3)";
            std::string from;
            if (text.empty()) {
                // The plus lands in front of status, the first word of the condition, and keeps
                // SQLite from choosing an index on it. The query can then follow the order of time
                // and stop after 100 rows, where picking by status would mean sorting nearly every
                // sale.
                from =
                    "SELECT id FROM orders WHERE +" + where + " ORDER BY created_at DESC, id DESC LIMIT 100";
            } else {
                // Every order whose number or payment method holds the text (the full-text table
                // of trigrams over them), whose customer's name holds it, or whose total it names:
                // each by its own index, then the newest 100 of them.
                from = "SELECT id FROM orders WHERE " + where +
                       " AND id IN (SELECT rowid FROM order_search WHERE order_search MATCH ?5 "
                       "UNION SELECT id FROM orders WHERE customer_id IN "
                       "(SELECT id FROM customers WHERE name LIKE ?1 ESCAPE '\\') "
                       "UNION SELECT id FROM orders WHERE total BETWEEN ?4 - 0.005 AND ?4 + 0.005) "
                       "ORDER BY created_at DESC, id DESC LIMIT 100";
            }
            const std::string pattern = "%" + text + "%";
            // In quotes the text is one phrase to the full-text search, so characters such as "#"
            // are not read as query syntax.
            const std::string phrase = "\"" + text + "\"";
            bool number = false;
            // A text that is no number leaves ?4 null, and a comparison with null holds for no
            // row, so the part of the search on totals finds nothing. For 84.19 it takes totals
            // from 84.185 to 84.195, half a cent either way, because stored doubles are rarely
            // exact.
            const double amount = QString::fromStdString(text).toDouble(&number);
            std::vector<BareRow> rows = bareRows(db, from, [&](sqlite3_stmt* s) {
                sqlite3_bind_text(s, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
                // These two parameters are in the statement only when a page follows another, just
                // as ?5 is there only for a search.
                if (after) {
                    sqlite3_bind_int64(s, 2, after->first);
                    sqlite3_bind_int64(s, 3, after->second);
                }
                if (number) {
                    sqlite3_bind_double(s, 4, amount);
                } else {
                    sqlite3_bind_null(s, 4);
                }
                if (!text.empty()) sqlite3_bind_text(s, 5, phrase.c_str(), -1, SQLITE_TRANSIENT);
            });
            BareWorker::handBack(owner,
                                 [this, rows = std::move(rows), more, searching, generation]() mutable {
                                     // Comes before the test for a stale read: a dropped result
                                     // must still be counted off, or the page would stay busy for
                                     // good.
                                     --waiting_;
                                     if (generation != generation_) return;
                                     // The list is the one the read was started for, not the one
                                     // on screen now. A first page replaces it and a further page
                                     // is added at its end.
                                     std::vector<BareRow>& target = searching ? found_ : loaded_;
                                     if (!more) target.clear();
                                     target.insert(target.end(), std::make_move_iterator(rows.begin()),
                                                   std::make_move_iterator(rows.end()));
                                     showRows();
                                 });
        });
    }

    // Cheque sales have no filter of their own and appear under all, synced or pending.
    bool kept(const BareRow& r) const {
        const QString m = r.method.toLower();
        switch (filter_) {
            case HistoryFilter::all:
                return true;
            case HistoryFilter::cash:
                return m == QLatin1String("cash");
            case HistoryFilter::card:
                return m == QLatin1String("card");
            case HistoryFilter::credit:
                return m == QLatin1String("credit");
            case HistoryFilter::synced:
                return r.status == Order::kSynced;
            case HistoryFilter::pending:
                // Held tickets count as pending here, unlike in the bare tab, whose pending filter
                // leaves them out.
                return r.status != Order::kSynced;
        }
        return true;
    }

    // The list shows the finds or the loaded orders through the filter, while the figures come
    // from the loaded orders alone, so a search or a filter does not change them.
    void showRows() {
        const std::vector<BareRow>& from = searchText_.isEmpty() ? loaded_ : found_;
        std::vector<BareRow> shown;
        for (const BareRow& r : from)
            if (kept(r)) shown.push_back(r);
        model_.set(std::move(shown));
        double revenue = 0;
        int synced = 0;
        for (const BareRow& r : loaded_) {
            // Held tickets add nothing to the revenue, and refunds lower it, their totals being
            // negative.
            if (r.status != Order::kHeld) revenue += r.total;
            synced += r.status == Order::kSynced;
        }
        const int n = static_cast<int>(loaded_.size());
        // In order: revenue, orders, synced, not synced, and the average, which is 0 for an empty
        // list instead of a division by zero.
        const QString values[] = {QString::number(revenue, 'f', 2), QString::number(n),
                                  QString::number(synced), QString::number(n - synced),
                                  QString::number(n ? revenue / n : 0, 'f', 2)};
        for (int i = 0; i < 5; ++i) figures_[i]->setText(values[i]);
        count_->setText(QStringLiteral("%1 Orders").arg(n));
    }

    // The worker is a member, so it is joined before the QWidget part of the page is destroyed.
    // Its jobs touch no member on their own thread; they only pass this on to what is handed back.
    BareWorker worker_;
    BareListModel model_;
    QListView* list_;
    QLineEdit* search_;
    QLabel* figures_[5];
    QLabel* count_;
    QPushButton* more_;
    QWidget* detail_;
    QVBoxLayout* detailColumn_;
    // Kept apart so that clearing a search brings back the pages already loaded.
    std::vector<BareRow> loaded_, found_;
    QString searchText_;
    HistoryFilter filter_ = HistoryFilter::all;
    std::int64_t openedId_ = 0;
    int waiting_ = 0;
    int generation_ = 0;
};

// The same steps as the screen's visit, with equal texts for an equal seed. Nothing is animated,
// so the panel is in place as soon as it is shown, and the page is deleted directly, so it is gone
// when the call returns.
std::vector<Step> bareHistoryVisit(unsigned seed) {
    auto page = std::make_shared<QPointer<BareHistory>>();
    const auto b = [page] { return page->data(); };
    return historyVisit(seed, {.open = [page] { *page = new BareHistory(stage); },
                               .busy = [b] { return b()->busy(); },
                               .shown =
                                   [b] {
                                       std::vector<std::int64_t> ids;
                                       for (const BareRow& row : b()->shown()) ids.push_back(row.id);
                                       return ids;
                                   },
                               .loaded = [b] { return b()->loadedCount(); },
                               .search = [b](const QString& text) { b()->setSearch(text); },
                               .filter = [b](HistoryFilter f) { b()->setFilter(f); },
                               .loadMore = [b] { b()->loadMore(); },
                               .select = [b](std::int64_t id) { b()->open(id); },
                               .opened = [b](std::int64_t id) { return b()->opened(id); },
                               .detailIn = [] { return true; },
                               .closeDetail = [b] { b()->closeDetail(); },
                               .detailOut = [b] { return !b()->detailShown(); },
                               .back = [page] { delete page->data(); },
                               .gone = [page] { return page->isNull(); }});
}

// The orders tab done bare: the latest 100 orders with their lines, a table over them, the panel's
// search and the filters over those rows, a popup of labels.
struct BareOrder {
    std::int64_t id = 0;
    QString uuid, reference, method;
    double subtotal = 0, tax = 0, total = 0;
    int status = 0;
    std::int64_t createdAt = 0;
    // Each line's product name with its amount, quantity times price.
    std::vector<std::pair<QString, double>> lines;
};

class BareTableModel : public QAbstractTableModel {
public:
    std::vector<BareOrder> rows;

    // Resets on each change, since a search or a filter can drop rows from anywhere in the list.
    void set(std::vector<BareOrder> shown) {
        beginResetModel();
        rows = std::move(shown);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 9; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const BareOrder& o = rows.at(static_cast<std::size_t>(index.row()));
        switch (index.column()) {
            case 0:
                return o.reference.isEmpty() ? QStringLiteral("#%1").arg(o.id) : o.reference;
            case 1:
                return static_cast<int>(o.lines.size());
            case 2:
                return o.method.toUpper();
            case 3:
                return QString::number(o.subtotal, 'f', 2);
            case 4:
                return QString::number(o.tax, 'f', 2);
            case 5:
                return QString::number(o.total, 'f', 2);
            case 6:
                // A held ticket reads as pending in the table too, although the figures above it
                // count it as neither.
                return o.status == Order::kSynced ? QStringLiteral("Synced") : QStringLiteral("Pending");
            case 7:
                return QDateTime::fromSecsSinceEpoch(o.createdAt)
                    .toString(QStringLiteral("dd/MM/yyyy HH:mm"));
            default:
                return QStringLiteral("view  print  copy");
        }
    }
};

class BareTab : public QWidget {
public:
    explicit BareTab(QWidget* parent) : QWidget(parent), worker_(database->path()) {
        auto* column = new QVBoxLayout(this);
        auto* figures = new QHBoxLayout;
        for (auto*& f : figures_) {
            f = new QLabel(this);
            figures->addWidget(f);
        }
        column->addLayout(figures);
        table_ = new QTableView(this);
        table_->setModel(&model_);
        table_->verticalHeader()->setDefaultSectionSize(60);
        column->addWidget(table_, 1);
        // The tab reads once in its life, and this count goes from 1 back to 0 when the rows
        // arrive. Everything after that works on orders_ in memory.
        ++waiting_;
        worker_.post([this, owner = QPointer<QObject>(this)](sqlite3* db) {
            std::vector<BareOrder> orders;
            // Finds an order's position from its id, to hang the lines of the second query on the
            // orders of the first.
            std::map<std::int64_t, std::size_t> at;
            Statement s(db,
                        "SELECT id, uuid, reference, payment_method, subtotal, tax_total, total, status, "
                        "created_at FROM orders ORDER BY created_at DESC, id DESC LIMIT 100");
            while (s.step()) {
                BareOrder o{.id = sqlite3_column_int64(s, 0),
                            .uuid = text(s, 1),
                            .reference = text(s, 2),
                            .method = text(s, 3),
                            .subtotal = sqlite3_column_double(s, 4),
                            .tax = sqlite3_column_double(s, 5),
                            .total = sqlite3_column_double(s, 6),
                            .status = sqlite3_column_int(s, 7),
                            .createdAt = sqlite3_column_int64(s, 8),
                            .lines = {}};
                at[o.id] = orders.size();
                orders.push_back(std::move(o));
            }
            // Two queries instead of one join, which would repeat the order's columns on each
            // line. The inner select must choose the same 100 orders as the one above, because
            // at[] gives position 0 for an id it does not know and the line would land on the
            // first order.
            Statement lines(
                db,
                "SELECT order_id, product_name, quantity * price FROM order_items WHERE order_id IN "
                "(SELECT id FROM orders ORDER BY created_at DESC, id DESC LIMIT 100) "
                "ORDER BY order_id, id");
            while (lines.step())
                orders[at[sqlite3_column_int64(lines, 0)]].lines.emplace_back(
                    text(lines, 1), sqlite3_column_double(lines, 2));
            BareWorker::handBack(owner, [this, orders = std::move(orders)]() mutable {
                --waiting_;
                orders_ = std::move(orders);
                showRows();
            });
        });
    }

    bool loading() const { return waiting_ > 0; }
    const std::vector<BareOrder>& shown() const { return model_.rows; }
    void setSearch(const QString& text) {
        search_ = text;
        showRows();
    }
    void setFilter(OrdersTabFilter f) {
        filter_ = f;
        showRows();
    }
    // The popup: the order's number, date, state, payment, lines and totals.
    QWidget* open(const BareOrder& o) {
        auto* popup = new QWidget(stage);
        popup->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(popup);
        column->addWidget(
            new QLabel(o.reference.isEmpty() ? QStringLiteral("#%1").arg(o.id) : o.reference, popup));
        column->addWidget(new QLabel(
            QDateTime::fromSecsSinceEpoch(o.createdAt).toString(QStringLiteral("dd/MM/yyyy HH:mm")), popup));
        column->addWidget(new QLabel(o.method.toUpper(), popup));
        for (const auto& [name, amount] : o.lines)
            column->addWidget(
                new QLabel(name + QStringLiteral("  ") + QString::number(amount, 'f', 2), popup));
        column->addWidget(new QLabel(QString::number(o.total, 'f', 2), popup));
        popup->setGeometry(stage->width() / 2 - 280, 150, 560, 480);
        popup->show();
        popup->raise();
        return popup;
    }

private:
    void showRows() {
        std::vector<BareOrder> shown;
        int synced = 0, pending = 0;
        double revenue = 0;
        // The counts come before the tests that skip a row, so the figures cover all the loaded
        // orders whatever is searched or filtered. The search text must already be in lower case,
        // as the reference and the uuid are lowered before comparing.
        for (const BareOrder& o : orders_) {
            synced += o.status == Order::kSynced;
            pending += o.status == Order::kPending;
            if (o.status != Order::kHeld) revenue += o.total;
            if (!search_.isEmpty() && !o.reference.toLower().contains(search_) &&
                !o.uuid.toLower().contains(search_) && !QString::number(o.id).contains(search_))
                continue;
            if (filter_ == OrdersTabFilter::synced && o.status != Order::kSynced) continue;
            if (filter_ == OrdersTabFilter::pending && o.status != Order::kPending) continue;
            shown.push_back(o);
        }
        model_.set(std::move(shown));
        const QString values[] = {QString::number(orders_.size()), QString::number(synced),
                                  QString::number(pending), QString::number(revenue, 'f', 2)};
        for (int i = 0; i < 4; ++i) figures_[i]->setText(values[i]);
    }

    BareWorker worker_;
    BareTableModel model_;
    QTableView* table_;
    QLabel* figures_[4];
    std::vector<BareOrder> orders_;
    QString search_;
    OrdersTabFilter filter_ = OrdersTabFilter::all;
    int waiting_ = 0;
};

// The tab is made and deleted inside its steps. Deleting the popup empties the QPointer at once,
// so a null pointer is all the closing step has to look for.
std::vector<Step> bareTabVisit(unsigned seed) {
    auto tab = std::make_shared<BareTab*>(nullptr);
    auto popup = std::make_shared<QPointer<QWidget>>();
    const auto t = [tab] { return *tab; };
    return tabVisit(seed, {.open =
                               [tab] {
                                   *tab = new BareTab(stage);
                                   stage->layout()->addWidget(*tab);
                               },
                           .loading = [t] { return t()->loading(); },
                           .search = [t](const QString& text) { t()->setSearch(text); },
                           .filter = [t](OrdersTabFilter f) { t()->setFilter(f); },
                           .openOrder =
                               [t, popup](int at) {
                                   const auto& shown = t()->shown();
                                   *popup = t()->open(shown.at(std::min<std::size_t>(
                                       static_cast<std::size_t>(at), shown.size() - 1)));
                               },
                           .popupShown = [popup] { return !popup->isNull(); },
                           .closePopup = [popup] { delete popup->data(); },
                           .popupGone = [popup] { return popup->isNull(); },
                           .leave =
                               [tab] {
                                   delete *tab;
                                   *tab = nullptr;
                               }});
}

// The one place where a kind's name becomes its steps; the names in kKinds and those passed as
// --child or --profile have to be known here. An unknown name ends the process with 2, which the
// parent of a cold run reports as a failed visit.
std::vector<Step> visitOf(const std::string& kind, unsigned seed) {
    if (kind == "history") return screenHistoryVisit(seed);
    if (kind == "history_bare") return bareHistoryVisit(seed);
    if (kind == "tab") return screenTabVisit(seed);
    if (kind == "tab_bare") return bareTabVisit(seed);
    std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
    std::exit(2);
}

// ---- The runs -------------------------------------------------------------------------------------

const char* const kKinds[] = {"history", "history_bare", "tab", "tab_bare"};

// The database open, then the stage as the screens find it (openStage).
void openWorld(const QString& path) {
    // Has to come before any visit is built into widgets: the screens take this shared database,
    // and the bare pages take its path for their own connection.
    database = std::make_shared<PosDatabase>(path);
    // Opening creates or checks the file now, so that the first page of the first visit does not
    // pay for it.
    database->connection().ensureOpen();
    openStage();
}

}  // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("kv.*.debug=false\nkortiva.*.info=false"));
    // Must be set before QApplication is made, since the platform is chosen there. A value already
    // in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::map<QString, QString> given = benchArguments(
        argc, argv, {"orders", "visits", "cold", "dir", "json", "child", "seed", "db", "profile"});
    const auto arg = [&](const char* name, QString fallback = {}) {
        const auto it = given.find(QString::fromLatin1(name));
        return it == given.end() ? fallback : it->second;
    };
    // Comes before the first use of the sales' formulas. With --db, the number must be the one the
    // file was written with, or the searches would name sales it does not hold.
    orderCount = arg("orders", QString::number(orderCount)).toInt();
    const int visits = arg("visits", "5").toInt(), colds = arg("cold", "5").toInt();
    const unsigned seed = arg("seed", "1").toUInt();
    QString dir = arg("dir"), path = arg("db");
    const QString jsonPath = arg("json"), child = arg("child"), profile = arg("profile");

    // Works on the file given by --db and writes none itself. The seeds are 0, 1, 2 and so on, so
    // a repeated run does the same visits.
    if (!profile.isEmpty()) {
        // Visits of one kind only, for a profiler to watch.
        openWorld(path);
        for (int v = 0; v < visits; ++v) runVisit(visitOf(profile.toStdString(), static_cast<unsigned>(v)));
        return 0;
    }
    if (!child.isEmpty()) {
        // One visit in this fresh process: its figures as one line of JSON.
        openWorld(path);
        const Visit v = runVisit(visitOf(child.toStdString(), seed));
        std::printf("%s\n", QJsonDocument(visitJson(v)).toJson(QJsonDocument::Compact).constData());
        // _Exit skips the flushing and the destructors of a normal end, so the line has to be
        // pushed out first or the parent would read nothing.
        std::fflush(stdout);
        std::_Exit(0);
    }

    // Removed with its contents when main returns, so without --dir the database lasts for one
    // run.
    QTemporaryDir temporary;
    if (dir.isEmpty()) dir = temporary.path();
    QDir().mkpath(dir);
    path = QDir(dir).filePath(QStringLiteral("orders_%1.sqlite").arg(orderCount));
    // A file with this count is used as it stands. After a change to the formulas or to
    // writeYearOfSales, a file kept by --dir has to be deleted for the change to take effect.
    if (!QFileInfo::exists(path)) {
        std::printf("writing %d sales of %d lines...\n", orderCount, kLinesPerOrder);
        std::fflush(stdout);
        writeYearOfSales(path);
    }
    // The parent makes the search index after this, in the file itself, so the cold processes and
    // the bare connections find it there.
    openWorld(path);
    // The history's search index, made once (untimed): the bare search reads it too.
    order_reads::ensureSearchIndex(database->connection());

    Visits warm, cold;
    // One visit of each, untimed: the process, the file's pages and the screens' first use.
    for (const char* kind : kKinds) runVisit(visitOf(kind, 0));
    for (int v = 0; v < visits; ++v) {
        for (const char* kind : kKinds) {
            // The seed does not depend on the kind, so within a round all four type from the same
            // draws. With --seed=1 and five rounds the seeds are 1001 to 1005, and the cold runs
            // below use 2001 to 2005.
            warm[kind].push_back(runVisit(visitOf(kind, seed * 1000 + static_cast<unsigned>(v) + 1)));
            std::printf("warm visit %d of %s\n", v + 1, kind);
            std::fflush(stdout);
        }
    }
    for (int c = 0; c < colds; ++c) {
        for (const char* kind : kKinds) {
            // One process at a time, each waited for before the next starts, so cold visits do not
            // compete with one another. The count and the path are passed on so that the child
            // finds the file already written.
            QProcess process;
            process.start(
                QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child=%1").arg(QString::fromLatin1(kind)),
                 QStringLiteral("--seed=%1").arg(seed * 2000 + static_cast<unsigned>(c) + 1),
                 QStringLiteral("--orders=%1").arg(orderCount), QStringLiteral("--db=%1").arg(path)});
            // A visit may take ten minutes. A timeout or an exit code other than 0 ends the whole
            // run before any figures are written.
            if (!process.waitForFinished(600000) || process.exitCode() != 0) {
                std::fprintf(stderr, "the cold %s visit failed: %s\n", kind,
                             process.readAllStandardError().constData());
                return 1;
            }
            // The figures are the last line printed, so anything the child wrote before them is
            // passed over.
            const QByteArray out = process.readAllStandardOutput().trimmed().split('\n').last();
            cold[kind].push_back(visitFrom(QJsonDocument::fromJson(out).object()));
            std::printf("cold visit %d of %s\n", c + 1, kind);
            std::fflush(stdout);
        }
    }

    // Every step's figures: warm, all its occurrences; cold, its first occurrence in each process.
    QJsonObject all;
    std::printf(
        "\n%d sales over a year, ms: median [least–largest]; targets: held < 16, paint < 100; memory "
        "growth after 20 steps < 20 MiB\n",
        orderCount);
    for (const char* screen : {"history", "tab"}) {
        const std::string ours = screen, bare = std::string(screen) + "_bare";
        QJsonObject screenJson;
        const QJsonArray stepsJson = stepFigures(
            screen == std::string("history") ? "order history" : "orders tab", warm, cold, ours, bare);
        QJsonObject memory;
        for (const bool isCold : {false, true}) {
            for (const std::string& kind : {ours, bare}) {
                std::vector<double> growth, first;
                for (const Visit& v : (isCold ? cold : warm)[kind]) {
                    // The growth is taken within each visit and the median over those differences,
                    // so a process that started out larger does not distort it.
                    growth.push_back(v.rssAfter - v.rssFirstPage);
                    first.push_back(v.rssFirstPage);
                }
                const Stats g = statsOf(growth), f = statsOf(first);
                const std::string label =
                    std::string("memory, ") + (kind == bare ? "bare, " : "") + (isCold ? "cold" : "warm");
                std::printf("%-34s after the first page %s MiB, growth after 20 steps %s MiB\n",
                            label.c_str(), shown(f).toUtf8().constData(), shown(g).toUtf8().constData());
                // The keys are warm, bare_warm, cold and bare_cold.
                memory.insert(QString::fromStdString(std::string(kind == bare ? "bare_" : "") +
                                                     (isCold ? "cold" : "warm")),
                              QJsonObject{{QStringLiteral("first_page_MiB"), statsJson(f)},
                                          {QStringLiteral("growth_MiB"), statsJson(g)}});
            }
        }
        screenJson.insert(QStringLiteral("steps"), stepsJson);
        screenJson.insert(QStringLiteral("memory"), memory);
        all.insert(QString::fromLatin1(screen), screenJson);
    }
    if (!jsonPath.isEmpty()) {
        QFile out(jsonPath);
        // A file that cannot be opened or written makes the exit code 1, so a calling script does
        // not take the run for a success.
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(all).toJson()) < 0) return 1;
    }
    // The widgets go before the database, which they may still be using.
    delete stage;
    database.reset();
    return 0;
}
