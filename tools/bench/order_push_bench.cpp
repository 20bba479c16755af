// The sales queued after a day offline pushed to the back office over a slow link, as the terminal
// pushes them (SyncRepositoryImpl::syncOrders: one order a request, several under way), against a
// bare loop doing the same work (the same requests over one QNetworkAccessManager with as many under
// way, the same update of each acknowledged order). The back office is the fake one, on 127.0.0.1
// in a thread of its own, behind a proxy that holds every piece 25 ms each way (a 50 ms round trip).
// Each run stores the orders anew (outside the timing) and counts the orders acknowledged, each by
// its uuid: every one must be, exactly once.
//
//   order_push_bench [--orders=N] [--delay-ms=D] [benchmark flags]

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <cstring>
#include <deque>
#include <memory>
#include <set>

#include "core/network/http_client.h"
#include "fake_back_office.h"
#include "features/database/pos_database.h"
#include "features/device/domain/device_repository.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/sync/data/order_dto.h"
#include "features/sync/data/sync_repository_impl.h"
#include "memory_secure_store.h"

namespace {

int gOrders = 5000;
int gDelayMs = 25;

// Forwards every connection to the back office, holding each piece `delayMs` in each direction.
class DelayProxy : public QObject {
public:
    DelayProxy(quint16 upstream, int delayMs) : upstream_(upstream), delayMs_(delayMs) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = server_.nextPendingConnection()) {
                auto* back = new QTcpSocket(client);
                back->connectToHost(QHostAddress::LocalHost, upstream_);
                forward(client, back);
                forward(back, client);
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }

private:
    void forward(QTcpSocket* from, QTcpSocket* to) {
        connect(from, &QTcpSocket::readyRead, to, [this, from, to] {
            const QByteArray piece = from->readAll();
            QTimer::singleShot(delayMs_, to, [to, piece] { to->write(piece); });
        });
        connect(from, &QTcpSocket::disconnected, to,
                [this, to] { QTimer::singleShot(delayMs_, to, [to] { to->disconnectFromHost(); }); });
    }

    QTcpServer server_;
    quint16 upstream_;
    int delayMs_;
};

// The back office and the proxy, each on a thread of its own: the link's delays are never held up
// by the back office's work, nor the other way round.
struct BackOffice {
    QThread thread, proxyThread;
    QObject home, proxyHome;
    std::unique_ptr<kv::fake::FakeBackOffice> server;
    std::unique_ptr<DelayProxy> proxy;
    quint16 port = 0;
    kv::Json terminal;

    BackOffice() {
        home.moveToThread(&thread);
        proxyHome.moveToThread(&proxyThread);
        thread.start();
        proxyThread.start();
        quint16 serverPort = 0;
        QMetaObject::invokeMethod(
            &home,
            [&] {
                server = std::make_unique<kv::fake::FakeBackOffice>(kv::fake::DemoShop::demo());
                server->start();
                serverPort = server->port();
                terminal = server->shop().terminal;
            },
            Qt::BlockingQueuedConnection);
        QMetaObject::invokeMethod(
            &proxyHome,
            [&] {
                proxy = std::make_unique<DelayProxy>(serverPort, gDelayMs);
                port = proxy->port();
            },
            Qt::BlockingQueuedConnection);
    }
    ~BackOffice() {
        QMetaObject::invokeMethod(
            &proxyHome, [this] { proxy.reset(); }, Qt::BlockingQueuedConnection);
        QMetaObject::invokeMethod(
            &home, [this] { server.reset(); }, Qt::BlockingQueuedConnection);
        for (QThread* t : {&proxyThread, &thread}) {
            t->quit();
            t->wait();
        }
    }
    // The uuids the back office holds, each with how many times it was stored.
    std::multiset<std::string> storedUuids() {
        std::multiset<std::string> uuids;
        QMetaObject::invokeMethod(
            &home,
            [&] {
                for (const auto& o : server->shop().collection("orders"))
                    uuids.insert(o["uuid"].get<std::string>());
            },
            Qt::BlockingQueuedConnection);
        return uuids;
    }
};

class BenchTerminal final : public kv::DeviceRepository {
public:
    explicit BenchTerminal(const kv::Json& record) {
        terminal_.id = QString::fromStdString(record.value("id", std::string("1")));
        terminal_.deviceName = QStringLiteral("Bench till");
        terminal_.tenantId = QString::fromStdString(record.value("tenant_id", std::string("1")));
        terminal_.branchId = QString::fromStdString(record.value("branch_id", std::string("1")));
        terminal_.apiToken = QString::fromStdString(record.value("api_token", std::string("bench-token")));
    }
    std::optional<kv::Terminal> getLocalTerminal() override { return terminal_; }

private:
    kv::Terminal terminal_;
};

struct Setup {
    QTemporaryDir dir;
    BackOffice backOffice;
    std::shared_ptr<kv::PosDatabase> db =
        std::make_shared<kv::PosDatabase>(QDir(dir.path()).filePath("push_bench.sqlite"));
    std::shared_ptr<kv::OrderRepositoryImpl> orders = std::make_shared<kv::OrderRepositoryImpl>(db);
    std::shared_ptr<BenchTerminal> device = std::make_shared<BenchTerminal>(backOffice.terminal);
    std::shared_ptr<kv::SyncRepositoryImpl> repo;
    QString baseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(backOffice.port);

    Setup() {
        auto client = std::make_shared<kv::HttpClient>(kv::HttpClientOptions{baseUrl, 10000, 60000});
        repo = std::make_shared<kv::SyncRepositoryImpl>(db, device, orders, client,
                                                        std::make_shared<kv::test::MemorySecureStore>());
    }

    // Stores gOrders new pending sales (new uuids), in one transaction.
    std::set<std::string> queueOrders() {
        std::set<std::string> uuids;
        db->transaction([&] {
            for (int i = 0; i < gOrders; ++i) {
                const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
                uuids.insert(uuid.toStdString());
                orders->createOrder(
                    kv::Order{.uuid = uuid,
                              .total = 13.0,
                              .taxTotal = 2.17,
                              .subtotal = 10.83,
                              .status = kv::Order::kPending,
                              .createdAt = QDateTime::currentDateTime(),
                              .items = {kv::OrderItem{
                                  .productId = 101, .productName = "Tomatoes", .quantity = 2, .price = 6.5}},
                              .paymentMethod = "cash"},
                    0);
            }
        });
        return uuids;
    }
    std::int64_t pending() {
        return std::get<std::int64_t>(
            db->customSelect("SELECT COUNT(*) AS n FROM orders WHERE status = 0").at(0)["n"]);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// Sleeps until the next event: the overload with a time limit never waits, and its spinning would
// take a core from the client's network thread and the back office's.
void runUntil(const bool& done) {
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Every order queued for this run stored once by the back office, and none left pending here.
void check(benchmark::State& state, const std::set<std::string>& queued) {
    const auto stored = setup().backOffice.storedUuids();
    std::int64_t once = 0;
    for (const auto& uuid : queued) once += stored.count(uuid) == 1 ? 1 : 0;
    state.counters["acknowledged_once"] = static_cast<double>(once);
    state.counters["left_pending"] = static_cast<double>(setup().pending());
    if (once != static_cast<std::int64_t>(queued.size()) || setup().pending() != 0)
        state.SkipWithError("not every order was acknowledged exactly once");
}

void BM_Push(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto queued = setup().queueOrders();
        state.ResumeTiming();
        bool done = false;
        std::exception_ptr error;
        auto run = [&]() -> QCoro::Task<> {
            try {
                co_await setup().repo->syncOrders();
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        auto task = run();
        runUntil(done);
        if (error) std::rethrow_exception(error);
        state.PauseTiming();
        check(state, queued);
        state.ResumeTiming();
    }
    state.counters["orders"] = gOrders;
}

// The same requests from a plain loop: bodies made from the stored orders, six under way over one
// QNetworkAccessManager, the acknowledged orders updated by one prepared statement, 64 of them to a
// transaction (one wait for the disk each, as the terminal records them).
void BM_Push_Bare(benchmark::State& state) {
    QNetworkAccessManager nam;
    const kv::Terminal terminal = *setup().device->getLocalTerminal();
    for (auto _ : state) {
        state.PauseTiming();
        const auto queued = setup().queueOrders();
        state.ResumeTiming();
        std::deque<std::pair<std::int64_t, QByteArray>> bodies;
        for (const auto& order : setup().orders->getPendingOrders()) {
            const kv::Json body{{"orders", kv::Json::array({kv::OrderDto::fromDomain(order).toJson()})}};
            bodies.emplace_back(*order.id, QByteArray::fromStdString(body.dump()));
        }
        std::vector<std::pair<std::string, std::int64_t>> acknowledged;  // reference, order id
        const auto record = [&] {
            if (acknowledged.empty()) return;
            setup().db->transaction([&] {
                for (const auto& [reference, id] : acknowledged) {
                    const std::vector<kv::db::SqlValue> args{reference, id};
                    setup().db->customSelect("UPDATE orders SET status = 1, reference = ? WHERE id = ?",
                                             args);
                }
            });
            acknowledged.clear();
        };
        int inFlight = 0;
        bool done = bodies.empty();
        std::function<void()> next = [&] {
            while (inFlight < 6 && !bodies.empty()) {
                auto [id, body] = std::move(bodies.front());
                bodies.pop_front();
                QNetworkRequest request(QUrl(setup().baseUrl + "api/v1/sync/orders/push"));
                request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
                request.setRawHeader("Accept", "application/json");
                request.setRawHeader("Authorization", "Bearer " + terminal.apiToken->toUtf8());
                request.setRawHeader("X-Tenant-ID", terminal.tenantId.toUtf8());
                QNetworkReply* reply = nam.post(request, body);
                ++inFlight;
                QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply, id = id] {
                    const kv::Json answer = kv::Json::parse(reply->readAll().toStdString(), nullptr, false);
                    const kv::Json* synced = nullptr;
                    if (answer.is_object() && answer.value("success", false) && answer.contains("data"))
                        synced = &answer["data"]["synced_orders"];
                    if (synced && synced->is_array() && !synced->empty())
                        acknowledged.emplace_back((*synced)[0].value("reference", std::string()), id);
                    reply->deleteLater();
                    --inFlight;
                    if (acknowledged.size() >= 64 || (inFlight == 0 && bodies.empty())) record();
                    next();
                    if (inFlight == 0 && bodies.empty()) done = true;
                });
            }
        };
        next();
        runUntil(done);
        state.PauseTiming();
        check(state, queued);
        state.ResumeTiming();
    }
    state.counters["orders"] = gOrders;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules("kv.database.debug=false\nkortiva.*.info=false\nkortiva.*.debug=false");
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--orders=", 9) == 0) {
            gOrders = std::atoi(argv[i] + 9);
        } else if (std::strncmp(argv[i], "--delay-ms=", 11) == 0) {
            gDelayMs = std::atoi(argv[i] + 11);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    setup();  // the back office and the database made, outside every timing
    for (auto* b : {benchmark::RegisterBenchmark("BM_Push", BM_Push),
                    benchmark::RegisterBenchmark("BM_Push_Bare", BM_Push_Bare)}) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
