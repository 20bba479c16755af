// The back office's quote and invoice lists at 5,000 documents of 10 lines each (invoices with two
// payments), read by the repositories, each figure beside the bare way to do the same work:
//
// - from the back office: the list as the back office's list route writes it, kept as bytes before
//   timing starts and served on loopback from a thread of its own (a real back office answers from
//   another process; the client's thread only sends and reads), read into records and kept in the
//   list file. Bare: the same GET through a plain QNetworkAccessManager, the reply parsed by
//   simdjson's DOM parser straight into the records, the reply's bytes written to a file.
// - from the list file: the server cannot be reached, the list kept last time is read into records.
//   Bare: the file read once into a buffer with the parser's room after it, parsed by simdjson's DOM
//   parser straight into the records.
// Both bare readers parse each distinct date text once in a list and make each text that comes back
// across it once, as the repositories do.
//
// Warm: Google Benchmark's loop in one process (the median of the iterations is printed). Cold: the
// first read in a fresh process, the median of five child processes started by this program: from
// the back office, its store made first, untimed; from the list file, the file this program kept,
// read by a process that has read nothing before (a till started without the back office). Targets: the list file under 150 ms, the back office
// under 400 ms. Last, where a cold read from the back office spends its time (runStages).
//
//   build/bin/sales_list_bench            (build in Release or RelWithDebInfo)
//   build/bin/sales_list_bench --benchmark_filter=file     (the list files only, warm and cold)
//   build/bin/sales_list_bench --keep-files                (the list files left in a folder it prints)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cold_runs.h"
#include "core/cache/local_json_cache.h"
#include "core/json/mapped_file.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "core/time/clock.h"
#include "fake_back_office.h"
#include "features/sales/data/sales_list_files.h"
#include "features/sales/data/sales_repositories.h"
#include "features/sales/domain/entities/iso_date_time.h"
#include "platform/private_file.h"
#include "test_env.h"

namespace {

using namespace kv;
using kv::bench::median;
using kv::bench::medianCold;
using kv::bench::msSince;

constexpr int kDocuments = 5'000;
constexpr int kLines = 10;

Json line(int id, int n) {
    return Json{{"id", id},
                {"product_id", 100 + n},
                {"product_name", "Product number " + std::to_string(100 + n)},
                {"variant_id", n % 3 ? Json(nullptr) : Json(200 + n)},
                {"variant_attributes", n % 3 ? Json(nullptr) : Json("Size: L")},
                {"quantity", 1 + n},
                {"unit_price", 12.5 + n},
                {"discount_type", n % 2 ? "percent" : "amount"},
                {"discount_value", n % 2 ? 10 : 0},
                {"tax_rate", 20},
                {"subtotal", (1 + n) * (12.5 + n)}};
}

Json lines(int document) {
    Json out = Json::array();
    for (int n = 0; n < kLines; ++n) out.push_back(line(document * kLines + n, n));
    return out;
}

Json quotes() {
    Json list = Json::array();
    for (int id = 1; id <= kDocuments; ++id) {
        list.push_back(
            Json{{"id", id},
                 {"quote_number", "QT-" + std::to_string(100000 + id)},
                 {"customer_id", id % 4 ? Json(id % 50 + 1) : Json(nullptr)},
                 {"customer_name", id % 4 ? Json("Customer " + std::to_string(id % 50 + 1)) : Json(nullptr)},
                 {"quote_date", "2026-03-01"},
                 {"valid_until", "2026-03-31"},
                 {"status", "sent"},
                 {"subtotal", 1234.5},
                 {"tax_amount", 246.9},
                 {"discount_amount", 12.0},
                 {"total", 1469.4},
                 {"notes", "Delivery to the back door."},
                 {"terms", nullptr},
                 {"items", lines(id)},
                 {"created_at", "2026-03-01T09:00:00.000000Z"},
                 {"updated_at", "2026-03-01T09:00:00.000000Z"}});
    }
    return list;
}

Json invoices() {
    Json list = Json::array();
    for (int id = 1; id <= kDocuments; ++id) {
        Json payments = Json::array();
        for (int p = 0; p < 2; ++p) {
            payments.push_back(Json{{"id", id * 2 + p},
                                    {"payment_date", "2026-03-0" + std::to_string(2 + p)},
                                    {"amount", 100.0},
                                    {"payment_method", "cash"},
                                    {"reference", nullptr},
                                    {"notes", nullptr}});
        }
        list.push_back(Json{{"id", id},
                            {"invoice_number", "INV-" + std::to_string(100000 + id)},
                            {"customer_id", id % 50 + 1},
                            {"customer_name", "Customer " + std::to_string(id % 50 + 1)},
                            {"quote_id", nullptr},
                            {"invoice_date", "2026-03-01"},
                            {"due_date", "2026-03-31"},
                            {"status", "partial"},
                            {"subtotal", 1234.5},
                            {"tax_amount", 246.9},
                            {"discount_amount", 12.0},
                            {"total", 1469.4},
                            {"amount_paid", 200.0},
                            {"balance_due", 1269.4},
                            {"notes", nullptr},
                            {"terms", "Payable within 30 days."},
                            {"items", lines(id)},
                            {"payments", payments},
                            {"created_at", "2026-03-01T09:00:00.000000Z"}});
    }
    return list;
}

// --- The bare way: simdjson's DOM straight into the records -------------------------------------

namespace dom = simdjson::dom;

QString text(dom::element e) {
    const std::string_view s = e.get_string().value();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::optional<std::int64_t> optionalId(dom::element e) {
    if (e.is_null()) return std::nullopt;
    return e.get_int64().value();
}
// Texts that come back across a list (a product's name, a customer's, the usual terms) made once
// each per list and shared, as the repositories do.
std::unordered_map<std::string_view, QString> sharedTexts;
QString shared(dom::element e) {
    const std::string_view s = e.get_string().value();
    const auto seen = sharedTexts.find(s);
    if (seen != sharedTexts.end()) return seen->second;
    return sharedTexts[s] = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::optional<QString> optionalShared(dom::element e) {
    if (e.is_null()) return std::nullopt;
    return shared(e);
}
// Each distinct date text parsed once per list (the texts stay in the parser's buffer meanwhile).
std::unordered_map<std::string_view, QDateTime> parsedDates;
QDateTime date(dom::element e) {
    const std::string_view s = e.get_string().value();
    const auto seen = parsedDates.find(s);
    if (seen != parsedDates.end()) return seen->second;
    return parsedDates[s] = parseIsoDateTime(s).value_or(QDateTime());
}

template <class Item>
std::vector<Item> bareLines(dom::array list) {
    std::vector<Item> out;
    out.reserve(list.size());
    for (dom::object o : list) {
        out.push_back(Item{.id = o["id"].get_int64().value(),
                           .productId = o["product_id"].get_int64().value(),
                           .productName = shared(o["product_name"]),
                           .variantId = optionalId(o["variant_id"]),
                           .variantAttributes = optionalShared(o["variant_attributes"]),
                           .quantity = o["quantity"].get_double().value(),
                           .unitPrice = ExactAmount::of(o["unit_price"].get_double().value()),
                           .discountType = shared(o["discount_type"]),
                           .discountValue = ExactAmount::of(o["discount_value"].get_double().value()),
                           .taxRate = o["tax_rate"].get_double().value(),
                           .subtotal = o["subtotal"].get_double().value()});
    }
    return out;
}

std::size_t bareQuotes(dom::array list) {
    std::vector<Quote> out;
    out.reserve(list.size());
    for (dom::object o : list) {
        out.push_back(Quote{.id = o["id"].get_int64().value(),
                            .quoteNumber = text(o["quote_number"]),
                            .customerId = optionalId(o["customer_id"]),
                            .customerName = optionalShared(o["customer_name"]),
                            .quoteDate = date(o["quote_date"]),
                            .validUntil = date(o["valid_until"]),
                            .status = shared(o["status"]),
                            .subtotal = Money::fromDouble(o["subtotal"].get_double().value()),
                            .taxAmount = Money::fromDouble(o["tax_amount"].get_double().value()),
                            .discountAmount = Money::fromDouble(o["discount_amount"].get_double().value()),
                            .total = Money::fromDouble(o["total"].get_double().value()),
                            .notes = optionalShared(o["notes"]),
                            .terms = optionalShared(o["terms"]),
                            .items = bareLines<QuoteItem>(o["items"].get_array().value())});
    }
    return out.size();
}

std::size_t bareInvoices(dom::array list) {
    std::vector<Invoice> out;
    out.reserve(list.size());
    for (dom::object o : list) {
        std::vector<InvoicePayment> payments;
        const dom::array paid = o["payments"].get_array().value();
        for (dom::object p : paid) {
            payments.push_back(InvoicePayment{.id = p["id"].get_int64().value(),
                                              .paymentDate = date(p["payment_date"]),
                                              .amount = Money::fromDouble(p["amount"].get_double().value()),
                                              .paymentMethod = shared(p["payment_method"]),
                                              .reference = optionalShared(p["reference"]),
                                              .notes = optionalShared(p["notes"])});
        }
        out.push_back(Invoice{.id = o["id"].get_int64().value(),
                              .invoiceNumber = text(o["invoice_number"]),
                              .customerId = optionalId(o["customer_id"]),
                              .customerName = optionalShared(o["customer_name"]),
                              .quoteId = optionalId(o["quote_id"]),
                              .invoiceDate = date(o["invoice_date"]),
                              .dueDate = date(o["due_date"]),
                              .status = shared(o["status"]),
                              .subtotal = Money::fromDouble(o["subtotal"].get_double().value()),
                              .taxAmount = Money::fromDouble(o["tax_amount"].get_double().value()),
                              .discountAmount = Money::fromDouble(o["discount_amount"].get_double().value()),
                              .total = Money::fromDouble(o["total"].get_double().value()),
                              .amountPaid = Money::fromDouble(o["amount_paid"].get_double().value()),
                              .balanceDue = Money::fromDouble(o["balance_due"].get_double().value()),
                              .notes = optionalShared(o["notes"]),
                              .terms = optionalShared(o["terms"]),
                              .items = bareLines<InvoiceItem>(o["items"].get_array().value()),
                              .payments = std::move(payments)});
    }
    return out.size();
}

std::size_t bareRead(const char* bytes, std::size_t size, bool padded, bool envelope, bool isQuotes) {
    static dom::parser parser;  // kept for the next read, as simdjson advises
    const dom::element doc = parser.parse(bytes, size, !padded).value();
    const dom::array list = envelope ? doc["data"].get_array().value() : doc.get_array().value();
    parsedDates.clear();
    sharedTexts.clear();
    const std::size_t count = isQuotes ? bareQuotes(list) : bareInvoices(list);
    parsedDates.clear();
    sharedTexts.clear();
    return count;
}

// --- The world: the back office on loopback, the repositories, the bare client -------------------

// The back office's list replies, kept as bytes and served from a thread of their own: a real back
// office answers from another process, so the client's thread (the one timed) only sends the request
// and reads the reply, as it does on a till. HTTP/1.1, kept alive, any GET of a known path.
class KeptReplies : public QObject {
public:
    std::map<QByteArray, QByteArray> bodies;  // path -> reply body

    // Called on the server's thread.
    quint16 listen(quint16 port) {
        listener_ = new QTcpServer(this);
        if (!listener_->listen(QHostAddress::LocalHost, port)) return 0;
        connect(listener_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = listener_->nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    pending_.erase(socket);
                    socket->deleteLater();
                });
            }
        });
        return listener_->serverPort();
    }
    void close() {
        if (!listener_) return;
        for (QTcpSocket* socket : listener_->findChildren<QTcpSocket*>()) socket->disconnect(this);
        delete listener_;  // and its connections
        listener_ = nullptr;
        pending_.clear();
    }

private:
    void serve(QTcpSocket* socket) {
        QByteArray& pending = pending_[socket];
        pending += socket->readAll();
        for (qsizetype end; (end = pending.indexOf("\r\n\r\n")) >= 0;) {
            const QByteArray head = pending.left(end);
            pending.remove(0, end + 4);
            const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
            const auto body = requestLine.size() > 1 ? bodies.find(requestLine[1]) : bodies.end();
            if (body == bodies.end()) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
                continue;
            }
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(body->second.size()) + "\r\n\r\n");
            socket->write(body->second);
        }
    }

    QTcpServer* listener_ = nullptr;
    std::map<QTcpSocket*, QByteArray> pending_;
};

struct World {
    QTemporaryDir dir;
    QThread serverThread;
    KeptReplies* replies = new KeptReplies;
    quint16 port = 0;
    QString baseUrl;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<OfflineQueueService> queue;
    std::shared_ptr<QuoteRepositoryImpl> quoteRepository;
    std::shared_ptr<InvoiceRepositoryImpl> invoiceRepository;
    std::unique_ptr<QNetworkAccessManager> bare;

    World() {
        qputenv("KORTIVA_HOME", dir.path().toUtf8());
        // The lists as the back office's list routes write them ({"success": true, "data": [...]}).
        replies->bodies["/api/v1/quotes"] = fake::FakeReply::ok(quotes()).body;
        replies->bodies["/api/v1/invoices"] = fake::FakeReply::ok(invoices()).body;
        malloc_trim(0);
        replies->moveToThread(&serverThread);
        serverThread.start();
        comeBack();
        baseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        client = std::make_shared<HttpClient>(HttpClientOptions{baseUrl, 30000, 30000});
        queue = std::make_shared<OfflineQueueService>(client, systemClock());
        const CollectionCore::Collaborators with{.client = client, .queue = queue, .clock = {}, .copy = {}};
        quoteRepository = std::make_shared<QuoteRepositoryImpl>(with);
        invoiceRepository = std::make_shared<InvoiceRepositoryImpl>(with);
        bare = std::make_unique<QNetworkAccessManager>();
    }
    ~World() {
        goOffline();
        serverThread.quit();
        serverThread.wait();
        delete replies;
    }
    bool online = false;
    void goOffline() {
        if (!online) return;
        QMetaObject::invokeMethod(
            replies, [this] { replies->close(); }, Qt::BlockingQueuedConnection);
        online = false;
    }
    void comeBack() {
        if (online) return;
        quint16 got = 0;
        QMetaObject::invokeMethod(
            replies, [this, &got] { got = replies->listen(port); }, Qt::BlockingQueuedConnection);
        if (got == 0) std::fprintf(stderr, "the kept replies cannot listen\n");
        port = got;
        online = true;
    }

    QByteArray bareGet(const char* path) {
        QNetworkReply* reply = bare->get(QNetworkRequest(QUrl(baseUrl + QLatin1String(path + 1))));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray bytes = reply->readAll();
        if (reply->error() != QNetworkReply::NoError)
            std::fprintf(stderr, "bare GET failed: %s\n", qPrintable(reply->errorString()));
        reply->deleteLater();
        return bytes;
    }
};

World* world = nullptr;
std::map<std::string, std::vector<double>> samples;

enum class Kind { QuotesServer, QuotesFile, InvoicesServer, InvoicesFile };
const char* kNames[] = {"quotes_server", "quotes_file", "invoices_server", "invoices_file"};

bool isQuotes(Kind k) {
    return k == Kind::QuotesServer || k == Kind::QuotesFile;
}
bool fromServer(Kind k) {
    return k == Kind::QuotesServer || k == Kind::InvoicesServer;
}
const char* pathOf(Kind k) {
    return isQuotes(k) ? "/api/v1/quotes" : "/api/v1/invoices";
}
QString bareFile(Kind k) {
    return QDir(world->dir.path()).filePath(isQuotes(k) ? "bare_quotes.json" : "bare_invoices.json");
}

// One read, in milliseconds; the number of records it gave goes to `count`.
double timed(Kind kind, bool bare, std::size_t& count) {
    QElapsedTimer t;
    t.start();
    if (bare) {
        if (fromServer(kind)) {
            const QByteArray bytes = world->bareGet(pathOf(kind));
            count = bareRead(bytes.constData(), static_cast<std::size_t>(bytes.size()), false, true,
                             isQuotes(kind));
            QSaveFile file(bareFile(kind));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(bytes);
                file.commit();
            }
        } else {
            // One read of the whole file into a buffer with the parser's room after its end.
            const auto bytes = simdjson::padded_string::load(bareFile(kind).toStdString());
            if (bytes.error() == simdjson::SUCCESS)
                count = bareRead(bytes.value_unsafe().data(), bytes.value_unsafe().size(), true, true,
                                 isQuotes(kind));
        }
    } else if (isQuotes(kind)) {
        const auto result = test::await(world->quoteRepository->getQuotes());
        count = result.isFailure() ? 0 : result.value().size();
    } else {
        const auto result = test::await(world->invoiceRepository->getInvoices());
        count = result.isFailure() ? 0 : result.value().size();
    }
    return msSince(t);
}

// The list files are written once their lists are delivered: a read of the file waits for that
// write, which the earlier process (or the untimed read before) did.
void settleFiles() {
    LocalJsonCache::settle(QStringLiteral("quotes_list"));
    LocalJsonCache::settle(QStringLiteral("invoices_list"));
}

// The list file (and the bare one) written by one read from the back office, then offline for the
// file's reads.
void prepare(Kind kind) {
    std::size_t count = 0;
    world->comeBack();
    if (!fromServer(kind)) {
        const Kind server = isQuotes(kind) ? Kind::QuotesServer : Kind::InvoicesServer;
        timed(server, false, count);
        timed(server, true, count);
        settleFiles();
        world->goOffline();
    }
}

void run(benchmark::State& state, Kind kind, bool bare) {
    prepare(kind);
    const std::string name = std::string(kNames[static_cast<int>(kind)]) + (bare ? "_bare" : "");
    for (auto _ : state) {
        std::size_t count = 0;
        const double ms = timed(kind, bare, count);
        if (count != static_cast<std::size_t>(kDocuments)) state.SkipWithError("the list did not read");
        state.SetIterationTime(ms / 1000);
        samples[name].push_back(ms);
    }
}

// The list file (and the bare one) kept by an earlier process, read in a fresh one as a till started
// without the back office reads it: this process has read nothing before, and nobody answers on the
// back office's port.
int runColdFile(Kind kind, bool bare, const QString& folder) {
    qputenv("KORTIVA_HOME", folder.toUtf8());
    QTcpServer closed;  // a port just let go: nobody answers there
    if (!closed.listen(QHostAddress::LocalHost)) return 1;
    const quint16 port = closed.serverPort();
    closed.close();
    QElapsedTimer t;
    std::size_t count = 0;
    if (bare) {
        const QString file =
            QDir(folder).filePath(isQuotes(kind) ? "bare_quotes.json" : "bare_invoices.json");
        t.start();
        const auto bytes = simdjson::padded_string::load(file.toStdString());
        if (bytes.error() == simdjson::SUCCESS)
            count = bareRead(bytes.value_unsafe().data(), bytes.value_unsafe().size(), true, true,
                             isQuotes(kind));
    } else {
        const auto client = std::make_shared<HttpClient>(
            HttpClientOptions{QStringLiteral("http://127.0.0.1:%1/").arg(port), 30000, 30000});
        const CollectionCore::Collaborators with{
            .client = client,
            .queue = std::make_shared<OfflineQueueService>(client, systemClock()),
            .clock = {},
            .copy = {}};
        t.start();
        if (isQuotes(kind)) {
            const auto result = test::await(QuoteRepositoryImpl(with).getQuotes());
            count = result.isFailure() ? 0 : result.value().size();
        } else {
            const auto result = test::await(InvoiceRepositoryImpl(with).getInvoices());
            count = result.isFailure() ? 0 : result.value().size();
        }
    }
    const double ms = msSince(t);
    if (count != static_cast<std::size_t>(kDocuments)) return 1;
    std::printf("%.4f\n", ms);
    return 0;
}

// A read from the back office in a fresh process: the back office's store made first, untimed.
int runCold(const char* name, const QString& folder) {
    std::string kindName = name;
    const bool bare = kindName.size() > 5 && kindName.compare(kindName.size() - 5, 5, "_bare") == 0;
    if (bare) kindName.resize(kindName.size() - 5);
    for (int k = 0; k < 4; ++k) {
        if (kindName != kNames[k]) continue;
        const Kind kind = static_cast<Kind>(k);
        if (!fromServer(kind)) return runColdFile(kind, bare, folder);
        world = new World;
        std::size_t count = 0;
        const double ms = timed(kind, bare, count);
        if (count != static_cast<std::size_t>(kDocuments)) return 1;
        std::printf("%.4f\n", ms);
        return 0;
    }
    return 2;
}

// Where a cold read from the back office spends its time, in a fresh process: the first request
// (the HTTP client's set-up, the connection and the transfer), the same request again on the client
// now set up, the one-pass read of the reply into records, then what the writer thread does once they
// are delivered: the reply read again into its models and the list file's text made, and the file
// written. Prints the five figures in milliseconds.
int runStages(const char* name) {
    const bool isQuoteList = std::strcmp(name, "quotes") == 0;
    world = new World;
    const char* path = isQuoteList ? "/api/v1/quotes" : "/api/v1/invoices";
    const auto get = [&] {
        RequestOptions request;
        request.path = QString::fromLatin1(path);
        request.decodeJson = false;
        return test::await(world->client->request(std::move(request))).rawBody;
    };
    QElapsedTimer t;
    t.start();
    const QByteArray bytes = get();
    const double first = msSince(t);
    t.restart();
    const QByteArray again = get();
    const double second = msSince(t);
    double records = 0, text = 0, write = 0;
    QByteArray fileText;
    if (isQuoteList) {
        t.restart();
        const auto read = sales_lists::readQuoteRecords(again, true);
        records = msSince(t);
        if (!read) return 1;
        t.restart();
        const auto models = sales_lists::readQuotes(again, true);
        if (!models) return 1;
        fileText = sales_lists::writeQuotes(*models);
        text = msSince(t);
    } else {
        t.restart();
        const auto read = sales_lists::readInvoiceRecords(again, true);
        records = msSince(t);
        if (!read) return 1;
        t.restart();
        const auto models = sales_lists::readInvoices(again, true);
        if (!models) return 1;
        fileText = sales_lists::writeInvoices(*models);
        text = msSince(t);
    }
    t.restart();
    PrivateFile::write(QDir(world->dir.path()).filePath("stages.json"), fileText);
    write = msSince(t);
    if (bytes.size() != again.size()) return 1;
    std::printf("%.4f %.4f %.4f %.4f %.4f\n", first, second, records, text, write);
    return 0;
}

// Where a cold read of a list file spends its time, in a fresh process that has read nothing before
// (the file kept by this program in `folder`): the file mapped, the one-pass read of it into records,
// and the records let go. Prints the three figures in milliseconds.
int runFileStages(const char* name, const QString& folder) {
    qputenv("KORTIVA_HOME", folder.toUtf8());
    const bool isQuoteList = std::strcmp(name, "quotes_file") == 0;
    const QString file = isQuoteList ? QStringLiteral("quotes_list") : QStringLiteral("invoices_list");
    QElapsedTimer t;
    t.start();
    const std::unique_ptr<json::MappedFile> mapped = json::MappedFile::open(LocalJsonCache::file(file));
    const double read = msSince(t);
    if (!mapped) return 1;
    double records = 0, drop = 0;
    const auto parse = [&](auto list) {
        records = msSince(t);
        if (!list || list->size() != static_cast<std::size_t>(kDocuments)) return false;
        t.restart();
        list.reset();
        drop = msSince(t);
        return true;
    };
    t.restart();
    if (!(isQuoteList ? parse(sales_lists::readQuoteRecords(mapped->bytes(), false))
                      : parse(sales_lists::readInvoiceRecords(mapped->bytes(), false))))
        return 1;
    std::printf("%.4f %.4f %.4f 0 0\n", read, records, drop);
    return 0;
}

// The medians of five fresh processes of runStages.
void printStages(const QString& self) {
    std::printf("\n%-10s %12s %12s %10s %10s %10s   (cold process, median of 5)\n", "stages", "1st request",
                "2nd request", "records", "file text", "file");
    bool fileHeading = false;
    for (const char* name : {"quotes", "invoices", "quotes_file", "invoices_file"}) {
        const bool file = std::strstr(name, "_file") != nullptr;
        if (file && !samples.count(name)) continue;  // its file was kept only if its figures ran
        if (file && !std::exchange(fileHeading, true))
            std::printf("%-14s %12s %10s %10s   (cold process, median of 5)\n", "file stages", "file mapped",
                        "records", "let go");
        std::vector<std::vector<double>> columns(5);
        for (int i = 0; i < 5; ++i) {
            QProcess child;
            child.start(self, {QStringLiteral("--stages"), QString::fromLatin1(name), world->dir.path()});
            if (!child.waitForFinished(120000) || child.exitCode() != 0) return;
            const QStringList figures =
                QString::fromLatin1(child.readAllStandardOutput()).simplified().split(' ');
            for (int c = 0; c < 5 && c < figures.size(); ++c) columns[c].push_back(figures[c].toDouble());
        }
        if (file)
            std::printf("%-14s %9.1f ms %7.1f ms %7.1f ms\n", name, median(columns[0]), median(columns[1]),
                        median(columns[2]));
        else
            std::printf("%-10s %9.1f ms %9.1f ms %7.1f ms %7.1f ms %7.1f ms\n", name, median(columns[0]),
                        median(columns[1]), median(columns[2]), median(columns[3]), median(columns[4]));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("kortiva.*.debug=false\nkortiva.http.warning=false"));
    QCoreApplication app(argc, argv);
    if ((argc == 3 || argc == 4) &&
        (std::strcmp(argv[1], "--cold") == 0 || std::strcmp(argv[1], "--stages") == 0)) {
        const QString folder = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
        const int rc = std::strcmp(argv[1], "--cold") == 0 ? runCold(argv[2], folder)
                       : std::strstr(argv[2], "_file")     ? runFileStages(argv[2], folder)
                                                           : runStages(argv[2]);
        std::fflush(stdout);
        if (world) world->dir.remove();  // _Exit runs no destructors
        std::_Exit(rc);
    }
    world = new World;
    if (argc == 2 && std::strcmp(argv[1], "--keep-files") == 0) {
        // The list files kept in a folder that stays, for reading them cold by hand (profiling):
        //   sales_list_bench --cold invoices_file FOLDER
        prepare(Kind::QuotesFile);
        prepare(Kind::InvoicesFile);
        std::printf("%s\n", qPrintable(world->dir.path()));
        std::fflush(stdout);
        std::_Exit(0);
    }
    for (int k = 0; k < 4; ++k) {
        for (const bool bare : {false, true}) {
            const std::string name = std::string("BM_") + kNames[k] + (bare ? "_bare" : "");
            benchmark::RegisterBenchmark(
                name.c_str(), [k, bare](benchmark::State& s) { run(s, static_cast<Kind>(k), bare); })
                ->UseManualTime()
                ->Iterations(10)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // The cold figures of the lists whose warm ones ran (all of them, or those --benchmark_filter chose).
    const QString self = QCoreApplication::applicationFilePath();
    const auto cold = [&](const std::string& name) {
        if (!samples.count(name)) return 0.0;
        // A list file is read by a fresh process from the files this one kept (the warm runs wrote them).
        return medianCold(self, {QStringLiteral("--cold"), QString::fromStdString(name), world->dir.path()});
    };
    std::printf("\n%-18s %10s %10s %10s %10s %8s\n", "list", "warm", "bare", "cold", "bare", "target");
    bool server = false;
    for (int k = 0; k < 4; ++k) {
        const std::string name = kNames[k];
        if (!samples.count(name) && !samples.count(name + "_bare")) continue;
        server = server || fromServer(static_cast<Kind>(k));
        const double target = fromServer(static_cast<Kind>(k)) ? 400 : 150;
        std::printf("%-18s %8.1f ms %7.1f ms %7.1f ms %7.1f ms %5.0f ms\n", name.c_str(),
                    median(samples[name]), median(samples[name + "_bare"]), cold(name), cold(name + "_bare"),
                    target);
    }
    printStages(self);
    std::fflush(stdout);
    world->dir.remove();  // _Exit runs no destructors
    std::_Exit(0);
}
