// A write made while the back office cannot be reached, over a year of documents: 100,000 invoices
// and 100,000 quotes kept in this terminal's list files (about 90 MB each), the back office stopped
// (its port on 127.0.0.1 closed). Two writes, each on a document drawn at random:
//
// - an invoice payment (the repository's recordPayment);
// - a quote edit (updateQuote: a new note and its lines' quantities);
//
// each followed by what the screen does after a queued write: the list read again from its file,
// until the document shows its write waiting (its queued mark, and for the quote the new note).
// For each, the window thread's largest gap (a 1 ms timer's ticks, the call's own run counted as
// one gap): during the write until it has returned (queued), and from the call until the document
// shows WAITING; and the time until it does.
//
// Beside a bare write, as a good engineer would write it without the terminal's kit: the queue entry
// and the changed row each appended as a line to a file of its own (flushed to the disk, as the
// queue flushes), the row marked in the list the screen already holds; nothing read.
//
// Warm: writes in one process after one untimed write of each, the terminal's and the bare ones
// taking turns. Cold: a fresh process started by this program for one write of each.
//
//   build/bin/offline_write_bench [--documents=N] [--writes=N] [--cold=N] [--json=FILE]

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/cache/local_json_cache.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "core/time/clock.h"
#include "core/util/list_work.h"
#include "document_lines.h"
#include "features/sales/data/models/sales_models.h"
#include "features/sales/data/sales_list_files.h"
#include "features/sales/data/sales_repositories.h"
#include "platform/private_file.h"
#include "test_env.h"

using namespace kv;
using namespace kv::bench;

namespace {

int documentCount = 100'000;

// ---- The documents ----------------------------------------------------------------------------------

std::string customerName(int id) {
    static const char* const first[] = {"Amina", "Youssef", "Fatima", "Karim", "Salma"};
    static const char* const last[] = {"Benali", "El Amrani", "Tazi", "Alaoui", "Bennani"};
    return std::string(first[id % 5]) + " " + last[(id / 5) % 5] + " " + std::to_string(id);
}

Json quote(int id) {
    return quoteOf(id, customerName(id % 2000 + 1), id % 2000 + 1);
}

Json invoice(int id) {
    // Unpaid or partly paid: every invoice still takes a payment.
    return invoiceOf(id, customerName(id % 2000 + 1), id % 2000 + 1,
                     InvoicePaid{.share = id % 2 ? 0.4 : 0.0, .status = id % 2 ? "partial" : "unpaid"});
}

// The two list files as the terminal keeps them, written once into `folder`.
void makeListFiles(const QString& folder) {
    std::vector<QuoteModel> quotes;
    std::vector<InvoiceModel> invoices;
    quotes.reserve(static_cast<std::size_t>(documentCount));
    invoices.reserve(static_cast<std::size_t>(documentCount));
    for (int i = 1; i <= documentCount; ++i) {
        quotes.push_back(QuoteModel::fromJson(quote(i)));
        invoices.push_back(InvoiceModel::fromJson(invoice(i)));
    }
    PrivateFile::write(folder + QStringLiteral("/quotes_list.json"), sales_lists::writeQuotes(quotes));
    PrivateFile::write(folder + QStringLiteral("/invoices_list.json"), sales_lists::writeInvoices(invoices));
}

// ---- The terminal, with its back office stopped -------------------------------------------------------

struct Terminal {
    std::unique_ptr<test::TempHome> home;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<OfflineQueueService> queue;
    std::shared_ptr<InvoiceRepositoryImpl> invoices;
    std::shared_ptr<QuoteRepositoryImpl> quotes;
};

// A port on 127.0.0.1 where nothing listens: the back office is stopped.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

std::unique_ptr<Terminal> openTerminal(const QString& seed) {
    auto t = std::make_unique<Terminal>();
    t->home = std::make_unique<test::TempHome>();
    for (const char* name : {"quotes_list", "invoices_list"}) {
        const QString to = LocalJsonCache::file(QString::fromLatin1(name));
        QFile::remove(to);
        QFile::copy(seed + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".json"), to);
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort());
    t->client = std::make_shared<HttpClient>(HttpClientOptions{base, 30000, 60000});
    t->queue = std::make_shared<OfflineQueueService>(t->client, systemClock());
    t->queue->load();
    const CollectionCore::Collaborators with{
        .client = t->client, .queue = t->queue, .clock = systemClock(), .copy = {}};
    t->invoices = std::make_shared<InvoiceRepositoryImpl>(with);
    t->quotes = std::make_shared<QuoteRepositoryImpl>(with);
    return t;
}

// ---- Timing ---------------------------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Figure {
    double writeHeld = 0;    // the largest gap until the write returned
    double waitingHeld = 0;  // the largest gap until the document shows WAITING
    double waiting = 0;      // the time until it does
};

// Runs `act` (which starts the work and sets `written`, then `shown`) on this thread's event loop,
// a 1 ms timer ticking meanwhile.
Figure timed(const std::function<void(bool& written, std::atomic<bool>& shown)>& act) {
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    bool written = false, writeSeen = false;
    std::atomic<bool> shown = false;
    Figure f;
    const Clock::time_point begun = Clock::now();
    Clock::time_point last = begun;
    double gap = 0;
    const auto note = [&](Clock::time_point now) {
        gap = std::max(gap, msBetween(last, now));
        last = now;
        if (written && !writeSeen) {
            writeSeen = true;
            f.writeHeld = gap;
        }
    };
    QObject::connect(&tick, &QTimer::timeout, [&] {
        note(Clock::now());
        if (shown) loop.quit();
        if (Clock::now() - begun > std::chrono::minutes(5)) {
            std::fprintf(stderr, "the write did not show\n");
            std::exit(1);
        }
    });
    act(written, shown);
    note(Clock::now());
    tick.start();
    if (!shown) loop.exec();
    const Clock::time_point end = Clock::now();
    note(end);
    f.waitingHeld = gap;
    f.waiting = msBetween(begun, end);
    return f;
}

// The terminal's payment of an invoice, then the list read again until it shows the payment waiting.
Figure terminalPayment(Terminal& t, std::int64_t id, double amount) {
    std::shared_ptr<QCoro::Task<>> running;
    const Figure f = timed([&](bool& written, std::atomic<bool>& shown) {
        running =
            std::make_shared<QCoro::Task<>>([](Terminal& t, std::int64_t id, double amount, bool& written,
                                               std::atomic<bool>& shown) -> QCoro::Task<> {
                const auto repository = t.invoices;
                const FailureOr<Invoice> paid =
                    co_await repository->recordPayment(id, amount, QStringLiteral("cash"));
                if (!paid.isQueued()) {
                    std::fprintf(stderr, "the payment was not queued\n");
                    std::exit(1);
                }
                written = true;
                auto fetching = repository->getInvoices(nullptr);
                auto listed = std::make_shared<FailureOr<std::vector<Invoice>>>(co_await fetching);
                if (listed->isFailure()) {
                    std::fprintf(stderr, "the invoices could not be read\n");
                    std::exit(1);
                }
                // Looked for on a list thread, and freed there, as a screen's shared list is: finding a
                // row in 100,000 is the bench's work, not the write's.
                startListWork([listed = std::move(listed), id, &shown]() mutable {
                    for (const Invoice& invoice : listed->value()) {
                        if (invoice.id == id && invoice.queued && invoice.queued->waiting > 0) {
                            listed.reset();
                            shown = true;
                            return;
                        }
                    }
                    std::fprintf(stderr, "the payment does not show\n");
                    std::exit(1);
                });
            }(t, id, amount, written, shown));
    });
    return f;
}

// The edit a user makes of a quote (as the list holds it, made again here from its number): a new
// note and one more of each line.
QuoteRequest editOf(int id, int round) {
    const Json held = quote(id);
    QuoteRequest r;
    r.customerId = held["customer_id"].get<std::int64_t>();
    r.quoteDate = QDateTime(
        QDate::fromString(QString::fromStdString(held["quote_date"].get<std::string>()), Qt::ISODate),
        QTime(9, 0));
    r.validUntil = r.quoteDate.addDays(30);
    r.status = QString::fromStdString(held["status"].get<std::string>());
    r.notes = QStringLiteral("Edited offline, round %1").arg(round);
    r.terms = QString::fromStdString(held["terms"].get<std::string>());
    for (const Json& item : held["items"]) {
        r.items.push_back(
            QuoteItemInput{.productId = item["product_id"].get<std::int64_t>(),
                           .variantId = std::nullopt,
                           .quantity = item["quantity"].get<double>() + 1,
                           .unitPrice = ExactAmount::of(item["unit_price"].get<double>()),
                           .discountType = QStringLiteral("percent"),
                           .discountValue = ExactAmount::of(0.0),
                           .taxRate = 20,
                           .productName = QString::fromStdString(item["product_name"].get<std::string>())});
    }
    return r;
}

// The terminal's edit of a quote (as the screen holds it), then the list read again until it shows
// the edit waiting.
Figure terminalEdit(Terminal& t, int id, int round) {
    std::shared_ptr<QCoro::Task<>> running;
    const QuoteRequest request = editOf(id, round);
    return timed([&](bool& written, std::atomic<bool>& shown) {
        running =
            std::make_shared<QCoro::Task<>>([](Terminal& t, std::int64_t id, QuoteRequest request,
                                               bool& written, std::atomic<bool>& shown) -> QCoro::Task<> {
                const auto repository = t.quotes;
                const QString note = *request.notes;
                const FailureOr<Quote> edited = co_await repository->updateQuote(id, std::move(request));
                if (!edited.isQueued()) {
                    std::fprintf(stderr, "the edit was not queued\n");
                    std::exit(1);
                }
                written = true;
                auto fetching = repository->getQuotes(nullptr);
                auto listed = std::make_shared<FailureOr<std::vector<Quote>>>(co_await fetching);
                if (listed->isFailure()) {
                    std::fprintf(stderr, "the quotes could not be read\n");
                    std::exit(1);
                }
                // Looked for on a list thread, and freed there (as for the payment).
                startListWork([listed = std::move(listed), id, note, &shown]() mutable {
                    for (const Quote& q : listed->value()) {
                        if (q.id == id && q.queued && q.queued->waiting > 0 && q.notes == note) {
                            listed.reset();
                            shown = true;
                            return;
                        }
                    }
                    std::fprintf(stderr, "the edit does not show\n");
                    std::exit(1);
                });
            }(t, id, request, written, shown));
    });
}

// The bare write: the queue entry and the changed row appended to files of their own and flushed,
// the row marked in the list already held; nothing read.
struct BareLists {
    QString queueFile, changesFile;
    std::map<std::int64_t, bool> waiting;  // the rows marked, as a screen's list would mark them
};

Figure bareWrite(BareLists& bare, std::int64_t id, const Json& change) {
    return timed([&](bool& written, std::atomic<bool>& shown) {
        const QByteArray entry =
            QByteArray::fromStdString(Json{{"id", id}, {"op", "write"}, {"payload", change}}.dump()) + '\n';
        PrivateFile::append(bare.queueFile, entry);
        const QByteArray put =
            QByteArray::fromStdString(Json{{"patch", id}, {"changes", change}}.dump()) + '\n';
        PrivateFile::append(bare.changesFile, put);
        written = true;
        bare.waiting[id] = true;
        shown = true;
    });
}

struct Round {
    std::map<std::string, Figure> figures;  // "payment", "payment_bare", "edit", "edit_bare"
};

Round oneRound(Terminal& t, BareLists& bare, std::mt19937& random, int round) {
    Round r;
    std::uniform_int_distribution<int> pick(1, documentCount);
    const std::int64_t invoiceId = pick(random), quoteId = pick(random);
    const double amount = 1 + pick(random) % 5;
    r.figures["payment"] = terminalPayment(t, invoiceId, amount);
    r.figures["payment_bare"] =
        bareWrite(bare, invoiceId, Json{{"amount", amount}, {"payment_method", "cash"}});
    r.figures["edit"] = terminalEdit(t, static_cast<int>(quoteId), round);
    r.figures["edit_bare"] = bareWrite(
        bare, quoteId, Json{{"notes", QStringLiteral("Edited offline, round %1").arg(round).toStdString()}});
    return r;
}

QJsonObject figureJson(const Figure& f) {
    return {{QStringLiteral("write_held_ms"), f.writeHeld},
            {QStringLiteral("waiting_held_ms"), f.waitingHeld},
            {QStringLiteral("waiting_ms"), f.waiting}};
}

Figure figureFrom(const QJsonObject& o) {
    return {o.value(QStringLiteral("write_held_ms")).toDouble(),
            o.value(QStringLiteral("waiting_held_ms")).toDouble(),
            o.value(QStringLiteral("waiting_ms")).toDouble()};
}

struct Stats {
    double median = 0, least = 0, largest = 0;
};
Stats statsOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

QString shown(const Stats& s) {
    return QStringLiteral("%1 [%2–%3]")
        .arg(s.median, 0, 'f', 1)
        .arg(s.least, 0, 'f', 1)
        .arg(s.largest, 0, 'f', 1);
}

}  // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules(
        QStringLiteral("kv.*.debug=false\nkortiva.*.info=false\n*.warning=false"));
    QCoreApplication app(argc, argv);
    std::map<QString, QString> given;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (!a.startsWith(QLatin1String("--"))) continue;
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        given[a.mid(2, eq < 0 ? -1 : eq - 2)] = eq < 0 ? QString() : a.mid(eq + 1);
    }
    const auto arg = [&](const char* name, QString fallback = {}) {
        const auto it = given.find(QString::fromLatin1(name));
        return it == given.end() ? fallback : it->second;
    };
    documentCount = arg("documents", QString::number(documentCount)).toInt();
    const int writes = arg("writes", "5").toInt(), colds = arg("cold", "3").toInt();
    const unsigned seedNumber = arg("seed", "1").toUInt();
    const QString jsonPath = arg("json"), child = arg("child");

    if (!child.isEmpty()) {
        // One write of each in this fresh process, over the files in `child`: a line of JSON.
        auto t = openTerminal(child);
        BareLists bare{LocalJsonCache::file(QStringLiteral("bare_queue")),
                       LocalJsonCache::file(QStringLiteral("bare_changes")),
                       {}};
        std::mt19937 random(seedNumber);
        const Round r = oneRound(*t, bare, random, 0);
        QJsonObject out;
        for (const auto& [name, f] : r.figures) out.insert(QString::fromStdString(name), figureJson(f));
        std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        // The writes under way end, then the home folder and its two lists go (some 180 MB a run).
        for (const char* name : {"quotes_list", "invoices_list"})
            LocalJsonCache::settle(QString::fromLatin1(name));
        QDir(t->home->path()).removeRecursively();
        std::_Exit(0);
    }

    QTemporaryDir seed;
    std::printf(
        "%d invoices and %d quotes kept, the back office stopped; ms: median [least–largest]; "
        "target: held < 16\n",
        documentCount, documentCount);
    std::fflush(stdout);
    makeListFiles(seed.path());

    std::map<std::string, std::vector<Figure>> warm, cold;
    for (int c = 0; c < colds; ++c) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--child=%1").arg(seed.path()),
                       QStringLiteral("--seed=%1").arg(seedNumber * 100 + c),
                       QStringLiteral("--documents=%1").arg(documentCount)});
        if (!process.waitForFinished(900000) || process.exitCode() != 0) {
            std::fprintf(stderr, "a cold write failed: %s\n", process.readAllStandardError().constData());
            return 1;
        }
        const QByteArray out = process.readAllStandardOutput().trimmed().split('\n').last();
        const QJsonObject o = QJsonDocument::fromJson(out).object();
        for (auto it = o.begin(); it != o.end(); ++it)
            cold[it.key().toStdString()].push_back(figureFrom(it.value().toObject()));
    }
    if (writes > 0) {
        auto t = openTerminal(seed.path());
        BareLists bare{LocalJsonCache::file(QStringLiteral("bare_queue")),
                       LocalJsonCache::file(QStringLiteral("bare_changes")),
                       {}};
        std::mt19937 random(seedNumber);
        oneRound(*t, bare, random, 0);  // untimed
        for (int w = 1; w <= writes; ++w) {
            const Round r = oneRound(*t, bare, random, w);
            for (const auto& [name, f] : r.figures) warm[name].push_back(f);
        }
        // The writes under way end before the home folder goes with the terminal.
        for (const char* name : {"quotes_list", "invoices_list"})
            LocalJsonCache::settle(QString::fromLatin1(name));
    }

    QJsonObject all;
    for (const auto& [label, runs] : {std::pair{"cold", &cold}, std::pair{"warm", &warm}}) {
        for (const char* name : {"payment", "payment_bare", "edit", "edit_bare"}) {
            const auto it = runs->find(name);
            if (it == runs->end()) continue;
            std::vector<double> writeHeld, waitingHeld, waiting;
            for (const Figure& f : it->second) {
                writeHeld.push_back(f.writeHeld);
                waitingHeld.push_back(f.waitingHeld);
                waiting.push_back(f.waiting);
            }
            const Stats a = statsOf(writeHeld), b = statsOf(waitingHeld), w = statsOf(waiting);
            std::printf("%-5s %-13s held during the write %s, held until WAITING %s, WAITING after %s\n",
                        label, name, shown(a).toUtf8().constData(), shown(b).toUtf8().constData(),
                        shown(w).toUtf8().constData());
            // [median, least, largest], as scripts/bench reads every figure.
            const auto statsJson = [](const Stats& s) { return QJsonArray{s.median, s.least, s.largest}; };
            all.insert(QStringLiteral("%1_%2").arg(QString::fromLatin1(label), QString::fromLatin1(name)),
                       QJsonObject{{QStringLiteral("write_held_ms"), statsJson(a)},
                                   {QStringLiteral("waiting_held_ms"), statsJson(b)},
                                   {QStringLiteral("waiting_ms"), statsJson(w)}});
        }
    }
    all.insert(QStringLiteral("documents"), documentCount);
    std::fflush(stdout);
    if (!jsonPath.isEmpty()) {
        QFile out(jsonPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(all).toJson()) < 0) return 1;
    }
    return 0;
}
