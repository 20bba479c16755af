// The back office's quotes, invoices and purchase-order tabs on screen over a large shop: 100,000
// documents of each kind (two or three lines, a customer of 2,000 or a supplier of 60, dates over a
// year, every status), served by the fake back office's own routes in a process of its own on
// 127.0.0.1 (a real back office answers from another machine; its work is not the terminal's), each
// tab in a 1366 × 768 window.
//
// A visit is what a user does there, step by step: the tab opened (its first rows painted, then
// the whole list in and counted), searches (a customer's or supplier's name, part of a document's
// number, a word no document holds; a different one each step, as a user types them) and their
// clearing, the status pills, and leaving the tab. For each step:
//
// - held: the window thread's largest gap (a 1 ms timer's ticks, the step's own call counted as one
//   gap) from the step until what it shows is painted (< 16 ms);
// - paint: the time from the step until the window has painted what it shows (the first rows
//   < 300 ms);
//
// and over a visit, the process's resident memory after the first rows, after the whole list and
// its peak (< 250 MiB).
//
// Each beside a bare way doing the same work as a good engineer would write it without the
// terminal's kit: the list read page by page through a plain QNetworkAccessManager, each page parsed
// by simdjson On-Demand on a thread of its own into small rows (the shown columns and a lower-cased
// search text), the rows handed to a QTableView over a plain table model in slices, the counters
// summed on that thread, the search and the pills worked out there over the rows and handed back
// as the list of rows shown.
//
// Warm: visits in one process after one untimed visit, the tab's and the bare visits taking turns.
// Cold: a fresh process started by this program for one visit. Figures are medians with their least
// and largest.
//
//   build/bin/document_tabs_bench [--documents=N] [--kinds=quotes,invoices,purchases] [--visits=N]
//                                 [--cold=N] [--json=FILE]
//
// --json writes every figure for scripts/bench.

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include <simdjson.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/config/app_settings.h"
#include "core/config/money_format.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "core/time/clock.h"
#include "core/ui/filter_pills.h"
#include "core/ui/load_area.h"
#include "document_lines.h"
#include "fake_back_office.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/purchases/data/purchase_repositories.h"
#include "features/purchases/presentation/widgets/purchases_tab.h"
#include "features/sales/data/sales_repositories.h"
#include "features/sales/presentation/tabs/invoices_tab.h"
#include "features/sales/presentation/tabs/quotes_tab.h"
#include "plain_settings.h"
#include "screen_steps.h"
#include "test_env.h"

using namespace kv;
using namespace kv::bench;

namespace {

int documentCount = 100'000;
constexpr int kCustomers = 2'000;
constexpr int kSuppliers = 60;

// ---- The shop ---------------------------------------------------------------------------------------

const char* const kFirstNames[] = {"Amina",   "Youssef", "Fatima", "Karim", "Salma", "Omar",  "Nadia",
                                   "Hamza",   "Leila",   "Mehdi",  "Sara",  "Anas",  "Imane", "Rachid",
                                   "Khadija", "Adil",    "Zineb",  "Tarik", "Hind",  "Samir"};
const char* const kLastNames[] = {"Benali",  "El Amrani", "Tazi",     "Alaoui",  "Bennani",
                                  "Idrissi", "Chraibi",   "Fassi",    "Berrada", "Kettani",
                                  "Lahlou",  "Sqalli",    "Ouazzani", "Tahiri",  "Belkadi",
                                  "Naciri",  "Guessous",  "Zniber",   "Hajji",   "Mansouri"};
const char* const kTrades[] = {"Coopérative", "Huileries", "Moulins", "Emballages", "Épices", "Laiterie"};
const char* const kTowns[] = {"Agadir", "Meknès", "Fès",   "Casablanca", "Marrakech",
                              "Tanger", "Oujda",  "Rabat", "Safi",       "Tétouan"};

std::string customerName(int id) {
    return std::string(kFirstNames[id % 20]) + " " + kLastNames[(id / 20) % 20] + " " + std::to_string(id);
}

std::string supplierName(int id) {
    return std::string(kTrades[id % 6]) + " de " + kTowns[(id / 6) % 10];
}

Json quote(int id) {
    const int customer = id % 5 ? id % kCustomers + 1 : 0;
    return quoteOf(id, customer ? customerName(customer) : std::string(), customer);
}

Json invoice(int id) {
    // Paid, partly paid, unpaid (overdue past its day) and now and then cancelled.
    const int kind = id % 10;
    return invoiceOf(id, customerName(id % kCustomers + 1), id % kCustomers + 1,
                     InvoicePaid{.share = kind < 5   ? 1.0
                                          : kind < 7 ? 0.4
                                                     : 0.0,
                                 .status = kind == 9  ? "cancelled"
                                           : kind < 5 ? "paid"
                                           : kind < 7 ? "partial"
                                                      : "unpaid",
                                 .method = id % 2 ? "cash" : "bank_transfer"});
}

Json purchaseOrder(int n) {
    static const char* const statuses[] = {"draft",   "pending",  "ordered",  "approved",
                                           "partial", "received", "cancelled"};
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const int day = -(n % 365);
    const std::string at = dayText(day) + "T09:00:00.000";
    const int supplier = n % kSuppliers + 1;
    const char* status = statuses[n % 7];
    Json items = Json::array();
    double subtotal = 0, tax = 0;
    for (int l = 0; l < 2 + n % 2; ++l) {
        const double quantity = 6 + (n + l) % 40, cost = 4 + (n * 3 + l * 11) % 150;
        const double lineTax = std::round(quantity * cost * 20) / 100;
        subtotal += quantity * cost;
        tax += lineTax;
        const int product = 101 + (n + l * 17) % 600;
        items.push_back(Json{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                             {"purchaseOrderId", id},
                             {"productId", std::to_string(product)},
                             {"variantId", nullptr},
                             {"productName", "Product number " + std::to_string(product)},
                             {"sku", "SKU-" + std::to_string(product)},
                             {"orderedQuantity", quantity},
                             {"receivedQuantity", std::string(status) == "received" ? quantity : 0.0},
                             {"unitCost", cost},
                             {"taxRate", 20.0},
                             {"taxAmount", lineTax},
                             {"discountAmount", 0.0},
                             {"total", quantity * cost + lineTax},
                             {"unitType", "single"},
                             {"conversionFactor", 1.0},
                             {"parentProductId", nullptr},
                             {"notes", nullptr}});
    }
    const double total = std::round((subtotal + tax) * 100) / 100;
    const double paid = n % 3 == 0 ? total : 0;
    return Json{{"id", id},
                {"orderNumber", number("PO", n)},
                {"supplierId", "supplier-" + std::to_string(supplier)},
                {"supplierName", supplierName(supplier)},
                {"orderDate", at},
                {"expectedDeliveryDate", dayText(day + 7) + "T09:00:00.000"},
                {"receivedDate", std::string(status) == "received" ? Json(dayText(day + 6)) : Json(nullptr)},
                {"status", status},
                {"paymentStatus", paid > 0 ? "paid" : "unpaid"},
                {"subtotal", subtotal},
                {"taxAmount", tax},
                {"discountAmount", 0.0},
                {"shippingCost", 0.0},
                {"total", total},
                {"paidAmount", paid},
                {"dueAmount", total - paid},
                {"notes", nullptr},
                {"terms", nullptr},
                {"items", std::move(items)},
                {"payments", Json::array()},
                {"approvedAt", nullptr},
                {"approvedBy", nullptr},
                {"createdAt", at},
                {"updatedAt", at},
                {"createdBy", "Salma Benali"}};
}

// The path of a kind's list and the shop's collection it serves.
struct Kind {
    std::string name;  // "quotes", "invoices", "purchases"
    QString path;
    std::string collection;
    bool envelope;
};

const Kind kKinds[] = {
    {"quotes", QStringLiteral("api/v1/quotes"), "quotes", true},
    {"invoices", QStringLiteral("api/v1/invoices"), "invoices", true},
    {"purchases", QStringLiteral("api/v1/purchase-orders"), "purchase_orders", false},
};

const Kind& kindOf(const std::string& name) {
    for (const Kind& k : kKinds)
        if (k.name == name) return k;
    std::fprintf(stderr, "unknown kind %s\n", name.c_str());
    std::exit(2);
}

// The back office, in this fresh process: the demo shop with `documentCount` documents of one kind,
// on 127.0.0.1; prints its port and serves until the benchmark that started it is gone.
int serve(const Kind& kind) {
    fake::DemoShop shop = fake::DemoShop::demo();
    Json& documents = shop.collection(kind.collection);
    documents = Json::array();
    for (int i = 1; i <= documentCount; ++i) {
        documents.push_back(kind.name == "quotes"     ? quote(i)
                            : kind.name == "invoices" ? invoice(i)
                                                      : purchaseOrder(i));
    }
    fake::FakeBackOffice server(std::move(shop));
    const quint16 port = server.start();
    if (port == 0) return 1;
    std::printf("%u\n", port);
    std::fflush(stdout);
    const pid_t parent = getppid();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [parent] {
        if (getppid() != parent) QCoreApplication::quit();
    });
    watch.start(500);
    return QCoreApplication::exec();
}

// ---- What a user types ----------------------------------------------------------------------------

// The tab's search texts, as the panel's search field hands them over, different at every step: a
// customer's (or supplier's) name, part of a document's number, a word no document holds.
class Typing {
public:
    Typing(unsigned seed, const Kind& kind) : random_(seed), kind_(kind) {}

    QString text(int step) {
        switch (step % 3) {
            case 0:
                return kind_.name == "purchases"
                           ? QString::fromStdString(supplierName(pick(1, kSuppliers))).section(' ', 0, 1)
                           : QString::fromStdString(customerName(pick(1, kCustomers)));
            case 1: {
                const char* prefix = kind_.name == "quotes" ? "QT" : kind_.name == "invoices" ? "INV" : "PO";
                return QString::fromStdString(number(prefix, pick(1, documentCount))).left(8);
            }
            default:
                return QStringLiteral("zq%1x").arg(pick(100, 99'999));
        }
    }

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

private:
    std::mt19937 random_;
    const Kind& kind_;
};

// The status pills a visit chooses, in order, "all" between them.
std::vector<QString> pillsOf(const Kind& kind) {
    if (kind.name == "quotes") return {"sent", "all", "converted", "all"};
    if (kind.name == "invoices") return {"unpaid", "all", "overdue", "all"};
    return {"received", "all", "draft", "all"};
}

// ---- Visits ---------------------------------------------------------------------------------------

// What a visit does to a tab, the terminal's or the bare one.
struct TabHands {
    std::function<void()> open;
    std::function<bool()> firstRows;  // rows are shown
    std::function<bool()> complete;   // every document is in and counted
    std::function<void(const QString&)> search;
    std::function<void(const QString&)> pill;
    std::function<bool()> settled;  // the rows shown are those of the search and the pill
    std::function<void()> leave;
};

std::vector<Step> tabVisit(unsigned seed, const Kind& kind, const TabHands& h) {
    auto typing = std::make_shared<Typing>(seed, kind);
    std::vector<Step> steps;
    steps.push_back({"first rows", h.open, h.firstRows});
    steps.push_back({"whole list", [] {}, h.complete});
    int searches = 0;
    const auto search = [&] {
        const QString text = typing->text(searches++);
        steps.push_back({"search", [h, text] { h.search(text); }, h.settled});
        steps.push_back({"clear search", [h] { h.search(QString()); }, h.settled});
    };
    const std::vector<QString> pills = pillsOf(kind);
    std::size_t next = 0;
    const auto pill = [&] {
        const QString key = pills[next++ % pills.size()];
        steps.push_back({"pill", [h, key] { h.pill(key); }, h.settled});
    };
    search();
    pill();
    search();
    pill();
    search();
    pill();
    search();
    pill();
    search();
    search();
    steps.push_back({"leave the tab", h.leave, [] { return true; }});
    return steps;
}

// The terminal: its HTTP client and queue over the back office, the price format, the panel the
// tabs belong to.
struct Terminal {
    std::unique_ptr<test::TempHome> home;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<OfflineQueueService> queue;
    std::unique_ptr<QWidget> panelHost;
    ManagementPanel* panel = nullptr;
};
Terminal* terminal = nullptr;

void openTerminal(const QString& baseUrl) {
    terminal = new Terminal;
    terminal->home = std::make_unique<test::TempHome>();
    terminal->client = std::make_shared<HttpClient>(HttpClientOptions{baseUrl, 30000, 60000});
    terminal->queue = std::make_shared<OfflineQueueService>(terminal->client, systemClock());
    terminal->queue->load();
    sl().registerSingleton<AppSettings>(test::plainAppSettings());
    terminal->panelHost = std::make_unique<QWidget>();
    terminal->panelHost->resize(1366, 768);
    User owner;
    owner.id = 1;
    owner.role = QStringLiteral("branch_owner");
    terminal->panel = ManagementPanel::show(terminal->panelHost.get(), std::make_shared<PanelTabRegistry>(),
                                            {[owner] { return std::optional(owner); }, {}});
}

CollectionCore::Collaborators collaborators() {
    return {.client = terminal->client, .queue = terminal->queue, .clock = systemClock(), .copy = {}};
}

// The terminal's tab of a kind over a machine and repository of its own, made when the visit opens
// it (as the panel does the first time the tab is shown).
template <class Tab, class Bloc, class Load>
std::vector<Step> terminalVisit(unsigned seed, const Kind& kind,
                                std::function<Tab*(std::shared_ptr<Bloc>)> make,
                                std::function<std::shared_ptr<Bloc>()> machine, Load load) {
    struct Held {
        Tab* tab = nullptr;
        std::shared_ptr<Bloc> bloc;
    };
    auto held = std::make_shared<Held>();
    const auto t = [held] { return held->tab; };
    return tabVisit(seed, kind,
                    {.open =
                         [held, make, machine, load] {
                             held->bloc = machine();
                             held->tab = make(held->bloc);
                             stage->layout()->addWidget(held->tab);
                             held->bloc->add(load);
                         },
                     .firstRows =
                         [t] {
                             return t()->area()->mode() == ui::LoadArea::Mode::content &&
                                    t()->model().rowCount() > 0;
                         },
                     .complete =
                         [held, t] {
                             const auto& state = held->bloc->state();
                             return state.complete && !t()->isWorking() &&
                                    t()->model().records()->size() >= static_cast<std::size_t>(documentCount);
                         },
                     .search = [t](const QString& text) { t()->setSearchText(text); },
                     .pill = [t](const QString& key) { t()->pills()->pill(key)->click(); },
                     .settled = [t] { return !t()->isWorking(); },
                     .leave =
                         [held] {
                             delete held->tab;
                             held->tab = nullptr;
                             held->bloc->close();
                             held->bloc.reset();
                         }});
}

std::vector<Step> terminalVisitOf(const Kind& kind, unsigned seed) {
    if (kind.name == "quotes") {
        return terminalVisit<QuotesTab, QuoteBloc>(
            seed, kind,
            [](std::shared_ptr<QuoteBloc> bloc) {
                return new QuotesTab(*terminal->panel, std::move(bloc), {}, stage);
            },
            [] {
                return std::make_shared<QuoteBloc>(std::make_shared<QuoteRepositoryImpl>(collaborators()));
            },
            LoadQuotes{});
    }
    if (kind.name == "invoices") {
        return terminalVisit<InvoicesTab, InvoiceBloc>(
            seed, kind,
            [](std::shared_ptr<InvoiceBloc> bloc) {
                return new InvoicesTab(*terminal->panel, std::move(bloc), {}, stage);
            },
            [] {
                return std::make_shared<InvoiceBloc>(
                    std::make_shared<InvoiceRepositoryImpl>(collaborators()));
            },
            LoadInvoices{});
    }
    return terminalVisit<PurchasesTab, PurchaseOrderBloc>(
        seed, kind,
        [](std::shared_ptr<PurchaseOrderBloc> bloc) {
            PurchasesContext context;
            context.formatPrice = MoneyFormat::fixed(QStringLiteral("DH"));
            return new PurchasesTab(std::move(bloc), std::move(context), stage);
        },
        [] {
            return std::make_shared<PurchaseOrderBloc>(
                std::make_shared<PurchaseOrderRepository>(collaborators()));
        },
        LoadPurchaseOrders{});
}

// ---- The bare way ---------------------------------------------------------------------------------

// A row as the bare table shows it: the columns and the text a search looks in.
struct BareRow {
    QString number, party, status;
    double total = 0, paid = 0, due = 0;
    QDate date;
    bool overdue = false;
    QString searchKey;  // number and party, lower-cased
};
using Rows = std::vector<BareRow>;

// The counters of the rows read so far: how many, how many of each status, overdue, and the sum due.
struct BareCounts {
    int all = 0, overdue = 0;
    std::map<QString, int> byStatus;
    double due = 0;
};

// One thread running the jobs given in order.
class BareThread {
public:
    BareThread() : thread_([this] { loop(); }) {}
    ~BareThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    BareThread(const BareThread&) = delete;
    BareThread& operator=(const BareThread&) = delete;

    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    // Runs `deliver` on the window's thread, once `owner` still exists.
    template <class F>
    static void handBack(QPointer<QObject> owner, F deliver) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [owner, deliver = std::move(deliver)]() mutable {
                if (owner) deliver();
            },
            Qt::QueuedConnection);
    }

private:
    void loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (jobs_.empty()) break;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

QString textOf(simdjson::ondemand::value v) {
    if (v.is_null()) return {};
    const std::string_view s = v.get_string().value();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

double numberOf(simdjson::ondemand::value v) {
    return v.is_null() ? 0 : v.get_double().value();
}

// One page of a list read into rows; `last` is its "meta"'s "last_page" (1 without one).
Rows readPage(const Kind& kind, const QByteArray& bytes, int& last) {
    static thread_local simdjson::ondemand::parser parser;
    const simdjson::padded_string padded(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    simdjson::ondemand::document doc = parser.iterate(padded);
    Rows rows;
    last = 1;
    const QDate today = QDate::currentDate();
    const bool purchases = kind.name == "purchases";
    for (auto field : doc.get_object()) {
        const std::string_view key = field.unescaped_key().value();
        if (key == "meta") {
            last = static_cast<int>(field.value()["last_page"].get_int64().value());
            continue;
        }
        if (key != "data") continue;
        for (auto element : field.value().get_array()) {
            BareRow r;
            for (auto f : element.get_object()) {
                const std::string_view k = f.unescaped_key().value();
                simdjson::ondemand::value v = f.value().value();
                if (k == "quote_number" || k == "invoice_number" || k == "orderNumber") {
                    r.number = textOf(v);
                } else if (k == "customer_name" || k == "supplierName") {
                    r.party = textOf(v);
                } else if (k == "status") {
                    r.status = textOf(v);
                } else if (k == "total") {
                    r.total = numberOf(v);
                } else if (k == "amount_paid" || k == "paidAmount") {
                    r.paid = numberOf(v);
                } else if (k == "balance_due" || k == "dueAmount") {
                    r.due = numberOf(v);
                } else if (k == "due_date" || k == "valid_until" || (purchases && k == "orderDate")) {
                    r.date = QDate::fromString(textOf(v).left(10), Qt::ISODate);
                }
            }
            r.overdue = kind.name == "invoices" && r.due > 0 && r.status != QLatin1String("cancelled") &&
                        r.date < today;
            r.searchKey = (r.number + QChar(0x1F) + r.party).toLower();
            rows.push_back(std::move(r));
        }
    }
    return rows;
}

bool passes(const BareRow& r, const QString& search, const QString& pill) {
    if (!search.isEmpty() && !r.searchKey.contains(search)) return false;
    if (pill.isEmpty() || pill == QLatin1String("all")) return true;
    if (pill == QLatin1String("overdue")) return r.overdue;
    return r.status == pill;
}

class BareModel : public QAbstractTableModel {
public:
    std::vector<std::shared_ptr<const Rows>> pages;  // every row read, page by page
    std::vector<std::pair<int, int>> shown;          // (page, row) of each row shown

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(shown.size());
    }
    int columnCount(const QModelIndex& = {}) const override { return 7; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const auto [p, i] = shown[static_cast<std::size_t>(index.row())];
        const BareRow& r = (*pages[static_cast<std::size_t>(p)])[static_cast<std::size_t>(i)];
        switch (index.column()) {
            case 0:
                return r.number;
            case 1:
                return r.party;
            case 2:
                return r.status;
            case 3:
                return QString::number(r.total, 'f', 2);
            case 4:
                return QString::number(r.paid, 'f', 2);
            case 5:
                return QString::number(r.due, 'f', 2);
            default:
                return r.date.toString(QStringLiteral("dd/MM/yyyy"));
        }
    }
    void append(const std::vector<std::pair<int, int>>& more) {
        if (more.empty()) return;
        beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(more.size()) - 1);
        shown.insert(shown.end(), more.begin(), more.end());
        endInsertRows();
    }
    void replace(std::vector<std::pair<int, int>> rows) {
        beginResetModel();
        shown = std::move(rows);
        endResetModel();
    }
};

// The bare tab: five counters, the table; once the first page said how many there are, pages asked
// four at once (as the terminal does) and read in their order, each read and counted on the worker,
// its rows that pass the search and pill appended in slices of at most 2,000 per turn of the event
// loop.
class BareTab : public QWidget {
public:
    BareTab(const Kind& kind, QWidget* parent) : QWidget(parent), kind_(kind) {
        auto* column = new QVBoxLayout(this);
        auto* figures = new QHBoxLayout;
        for (auto*& f : figures_) {
            f = new QLabel(this);
            figures->addWidget(f);
        }
        column->addLayout(figures);
        table_ = new QTableView(this);
        table_->setModel(&model_);
        table_->verticalHeader()->setDefaultSectionSize(48);
        table_->verticalHeader()->hide();
        table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        column->addWidget(table_, 1);
        ask(1);
    }
    ~BareTab() override {
        for (QNetworkReply* r : findChildren<QNetworkReply*>()) r->abort();
    }

    bool hasRows() const { return model_.rowCount() > 0; }
    bool complete() const { return done_ && read_ == static_cast<int>(model_.pages.size()) && !pending_; }
    bool settled() const { return !pending_ && slices_.empty(); }

    void setSearch(const QString& text) {
        search_ = text.toLower();
        narrow();
    }
    void setPill(const QString& key) {
        pill_ = key;
        narrow();
    }

private:
    void ask(int page) {
        ++asked_;
        QNetworkRequest request(QUrl(terminal->client->options().baseUrl + kind_.path +
                                     QStringLiteral("?page=%1&per_page=1000").arg(page)));
        QNetworkReply* reply = nam_.get(request);
        reply->setParent(this);
        connect(reply, &QNetworkReply::finished, this, [this, reply, page] {
            reply->deleteLater();
            --asked_;
            if (reply->error() != QNetworkReply::NoError) return;
            arrived_[page] = reply->readAll();
            // The pages are read in their order, whichever came first.
            for (auto next = arrived_.find(nextRead_); next != arrived_.end();
                 next = arrived_.find(nextRead_)) {
                read(next->first, std::move(next->second));
                arrived_.erase(next);
                ++nextRead_;
            }
            askMore();
        });
    }

    // Keeps four pages asked, once the first said how many there are.
    void askMore() {
        if (read_ == 0) return;
        while (nextAsk_ <= last_ && asked_ + static_cast<int>(arrived_.size()) < 4) ask(nextAsk_++);
    }

    void read(int page, QByteArray bytes) {
        ++inFlight_;
        const QString search = search_, pill = pill_;
        const int at = page - 1;
        worker_.post([this, owner = QPointer<QObject>(this), bytes = std::move(bytes), at, search, pill] {
            int last = 1;
            auto rows = std::make_shared<const Rows>(readPage(kind_, bytes, last));
            BareCounts c;
            std::vector<std::pair<int, int>> shown;
            for (std::size_t i = 0; i < rows->size(); ++i) {
                const BareRow& r = (*rows)[i];
                ++c.all;
                ++c.byStatus[r.status];
                c.overdue += r.overdue;
                c.due += r.due;
                if (passes(r, search, pill)) shown.emplace_back(at, static_cast<int>(i));
            }
            BareThread::handBack(owner,
                                 [this, rows, c, shown = std::move(shown), last, search, pill]() mutable {
                                     --inFlight_;
                                     took(std::move(rows), c, std::move(shown), last, search, pill);
                                 });
        });
    }

    void took(std::shared_ptr<const Rows> rows, const BareCounts& c, std::vector<std::pair<int, int>> shown,
              int last, const QString& search, const QString& pill) {
        const int at = static_cast<int>(model_.pages.size());
        model_.pages.push_back(std::move(rows));
        ++read_;
        counts_.all += c.all;
        counts_.overdue += c.overdue;
        counts_.due += c.due;
        for (const auto& [s, n] : c.byStatus) counts_.byStatus[s] += n;
        showCounts();
        if (at == 0) {
            last_ = last;
            nextAsk_ = 2;
        }
        askMore();
        done_ = read_ >= last_;
        if (search != search_ || pill != pill_) {
            narrow();  // asked with an older search: worked out again over everything read
            return;
        }
        for (std::size_t i = 0; i < shown.size(); i += 2000)
            slices_.emplace_back(
                shown.begin() + static_cast<std::ptrdiff_t>(i),
                shown.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2000, shown.size())));
        feed();
    }

    void feed() {
        if (slices_.empty() || feeding_) return;
        feeding_ = true;
        model_.append(slices_.front());
        slices_.pop_front();
        QTimer::singleShot(0, this, [this] {
            feeding_ = false;
            feed();
        });
    }

    void showCounts() {
        const QString values[] = {QString::number(counts_.all), QString::number(counts_.byStatus["paid"]),
                                  QString::number(counts_.byStatus["unpaid"]),
                                  QString::number(counts_.overdue), QString::number(counts_.due, 'f', 2)};
        for (int i = 0; i < 5; ++i) figures_[i]->setText(values[i]);
    }

    // The rows shown worked out again on the worker over every page read.
    void narrow() {
        slices_.clear();
        const int generation = ++generation_;
        pending_ = true;
        worker_.post([this, owner = QPointer<QObject>(this), pages = model_.pages, search = search_,
                      pill = pill_, generation] {
            std::vector<std::pair<int, int>> shown;
            for (std::size_t p = 0; p < pages.size(); ++p)
                for (std::size_t i = 0; i < pages[p]->size(); ++i)
                    if (passes((*pages[p])[i], search, pill))
                        shown.emplace_back(static_cast<int>(p), static_cast<int>(i));
            BareThread::handBack(owner, [this, shown = std::move(shown), generation]() mutable {
                if (generation != generation_) return;
                pending_ = false;
                model_.replace(std::move(shown));
            });
        });
    }

    const Kind& kind_;
    QNetworkAccessManager nam_;
    BareModel model_;
    QTableView* table_;
    QLabel* figures_[5];
    BareCounts counts_;
    QString search_, pill_ = QStringLiteral("all");
    std::deque<std::vector<std::pair<int, int>>> slices_;
    bool feeding_ = false, pending_ = false, done_ = false;
    int read_ = 0, last_ = 1, inFlight_ = 0, generation_ = 0;
    int asked_ = 0, nextAsk_ = 2, nextRead_ = 1;
    std::map<int, QByteArray> arrived_;  // pages come and not yet read, by number
    BareThread worker_;                  // last: stopped first, before what its jobs hand back to
};

std::vector<Step> bareVisitOf(const Kind& kind, unsigned seed) {
    auto tab = std::make_shared<BareTab*>(nullptr);
    const auto t = [tab] { return *tab; };
    return tabVisit(seed, kind,
                    {.open =
                         [tab, &kind] {
                             *tab = new BareTab(kind, stage);
                             stage->layout()->addWidget(*tab);
                         },
                     .firstRows = [t] { return t()->hasRows(); },
                     .complete = [t] { return t()->complete(); },
                     .search = [t](const QString& text) { t()->setSearch(text); },
                     .pill = [t](const QString& key) { t()->setPill(key); },
                     .settled = [t] { return t()->settled(); },
                     .leave =
                         [tab] {
                             delete *tab;
                             *tab = nullptr;
                         }});
}

// ---- The runs -------------------------------------------------------------------------------------

// VmHWM of this process (its peak resident memory), in MiB.
double peakMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').at(0).toDouble() / 1024;
    return 0;
}

// A visit, with the memory after the first rows, after the whole list and at its peak.
Visit runDocumentVisit(const std::vector<Step>& steps) {
    Visit v;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        v.steps.emplace_back(steps[i].name, run(steps[i]));
        if (i == 0) v.rssFirstPage = rssMiB();
        if (i == 1) v.rssWhole = rssMiB();
    }
    v.rssAfter = rssMiB();
    v.peak = peakMiB();
    return v;
}

std::vector<Step> visitOf(const Kind& kind, bool bare, unsigned seed) {
    return bare ? bareVisitOf(kind, seed) : terminalVisitOf(kind, seed);
}

// Starts the back office of a kind in a process of its own; its base address.
QString startBackOffice(QProcess& process, const Kind& kind) {
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--serve=%1").arg(QString::fromStdString(kind.name)),
                   QStringLiteral("--documents=%1").arg(documentCount)});
    if (!process.waitForReadyRead(600000)) {
        std::fprintf(stderr, "the back office did not start: %s\n",
                     process.readAllStandardError().constData());
        std::exit(1);
    }
    const int port = process.readLine().trimmed().toInt();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

void stopBackOffice(QProcess& process) {
    process.kill();
    process.waitForFinished(10000);
}

}  // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules(
        QStringLiteral("kv.*.debug=false\nkortiva.*.info=false\n*.warning=false"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::map<QString, QString> given = benchArguments(
        argc, argv, {"documents", "visits", "cold", "json", "kinds", "child", "serve", "base", "seed"});
    const auto arg = [&](const char* name, QString fallback = {}) {
        const auto it = given.find(QString::fromLatin1(name));
        return it == given.end() ? fallback : it->second;
    };
    documentCount = arg("documents", QString::number(documentCount)).toInt();
    const int visits = arg("visits", "3").toInt(), colds = arg("cold", "3").toInt();
    const unsigned seed = arg("seed", "1").toUInt();
    const QString jsonPath = arg("json"), child = arg("child"), serveKind = arg("serve"),
                  baseUrl = arg("base");
    const QString kindsText = arg("kinds", "quotes,invoices,purchases");
    if (!serveKind.isEmpty()) return serve(kindOf(serveKind.toStdString()));

    if (!child.isEmpty()) {
        // One visit in this fresh process: its figures as one line of JSON.
        const bool bare = child.endsWith(QLatin1String("_bare"));
        const Kind& kind = kindOf(child.section(QLatin1Char('_'), 0, 0).toStdString());
        openTerminal(baseUrl);
        openStage();
        const Visit v = runDocumentVisit(visitOf(kind, bare, seed));
        std::printf("%s\n", QJsonDocument(visitJson(v)).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        terminal->home.reset();  // the offline copy of 100,000 documents goes with the visit
        std::_Exit(0);
    }

    QJsonObject all;
    std::printf(
        "%d documents of each kind, ms: median [least–largest]; targets: held < 16, first rows painted "
        "< 300, peak memory < 250 MiB\n",
        documentCount);
    for (const QString& kindName : kindsText.split(QLatin1Char(','))) {
        const Kind& kind = kindOf(kindName.toStdString());
        QProcess server;
        const QString base = startBackOffice(server, kind);
        std::printf("\n%s: back office at %s\n", kind.name.c_str(), base.toUtf8().constData());
        std::fflush(stdout);

        Visits warm, cold;
        const std::string ours = kind.name, bare = kind.name + "_bare";
        // Cold first: fresh processes, taking turns.
        for (int c = 0; c < colds; ++c) {
            for (const std::string& k : {ours, bare}) {
                QProcess process;
                process.start(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--child=%1").arg(QString::fromStdString(k)),
                               QStringLiteral("--seed=%1").arg(seed * 2000 + static_cast<unsigned>(c) + 1),
                               QStringLiteral("--documents=%1").arg(documentCount),
                               QStringLiteral("--base=%1").arg(base)});
                if (!process.waitForFinished(900000) || process.exitCode() != 0) {
                    std::fprintf(stderr, "the cold %s visit failed: %s\n", k.c_str(),
                                 process.readAllStandardError().constData());
                    return 1;
                }
                const QByteArray out = process.readAllStandardOutput().trimmed().split('\n').last();
                cold[k].push_back(visitFrom(QJsonDocument::fromJson(out).object()));
                std::printf("cold visit %d of %s\n", c + 1, k.c_str());
                std::fflush(stdout);
            }
        }
        // Warm: one process, one untimed visit of each, then visits taking turns.
        if (visits > 0) {
            if (!terminal) {
                openTerminal(base);
                openStage();
            }
            terminal->client = std::make_shared<HttpClient>(HttpClientOptions{base, 30000, 60000});
            terminal->queue = std::make_shared<OfflineQueueService>(terminal->client, systemClock());
            runDocumentVisit(visitOf(kind, false, 0));
            runDocumentVisit(visitOf(kind, true, 0));
            for (int v = 0; v < visits; ++v) {
                for (const bool isBare : {false, true}) {
                    warm[isBare ? bare : ours].push_back(
                        runDocumentVisit(visitOf(kind, isBare, seed * 1000 + static_cast<unsigned>(v) + 1)));
                    std::printf("warm visit %d of %s\n", v + 1, (isBare ? bare : ours).c_str());
                    std::fflush(stdout);
                }
            }
        }
        stopBackOffice(server);

        QJsonObject kindJson;
        const QJsonArray stepsJson = stepFigures((kind.name + " tab").c_str(), warm, cold, ours, bare);
        QJsonObject memory;
        for (const bool isCold : {false, true}) {
            for (const std::string& k : {ours, bare}) {
                std::vector<double> first, whole, peak;
                for (const Visit& v : (isCold ? cold : warm)[k]) {
                    first.push_back(v.rssFirstPage);
                    whole.push_back(v.rssWhole);
                    peak.push_back(v.peak);
                }
                if (first.empty()) continue;
                const Stats f = statsOf(first), w = statsOf(whole), pk = statsOf(peak);
                const std::string label =
                    std::string("memory, ") + (k == bare ? "bare, " : "") + (isCold ? "cold" : "warm");
                std::printf("%-28s first rows %s MiB, whole list %s MiB, peak %s MiB\n", label.c_str(),
                            shown(f).toUtf8().constData(), shown(w).toUtf8().constData(),
                            shown(pk).toUtf8().constData());
                memory.insert(QString::fromStdString(std::string(k == bare ? "bare_" : "") +
                                                     (isCold ? "cold" : "warm")),
                              QJsonObject{{QStringLiteral("first_rows_MiB"), statsJson(f)},
                                          {QStringLiteral("whole_list_MiB"), statsJson(w)},
                                          {QStringLiteral("peak_MiB"), statsJson(pk)}});
            }
        }
        kindJson.insert(QStringLiteral("steps"), stepsJson);
        kindJson.insert(QStringLiteral("memory"), memory);
        all.insert(QString::fromStdString(kind.name), kindJson);
        std::fflush(stdout);
    }
    if (terminal) terminal->home.reset();
    if (!jsonPath.isEmpty()) {
        QFile out(jsonPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(all).toJson()) < 0) return 1;
    }
    return 0;
}
