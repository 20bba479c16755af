#pragma once

#include <QTcpServer>

#include <ctime>
#include <memory>

#include "../../database/store_test_support.h"
#include "core/network/http_client.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/selling/data/shift_remote_data_source.h"
#include "features/selling/data/shift_repository_impl.h"
#include "test_env.h"

namespace kv::test {

// The shift store over a fresh database and the fake back office, with a clock moved by hand. The
// local time zone is fixed so that the local times the store writes read the same everywhere.
class ShiftStoreTest : public StoreTest {
protected:
    static void SetUpTestSuite() {
        qputenv("TZ", "Europe/Paris");
        tzset();
    }

    fake::FakeBackOffice server{fake::DemoShop::demo()};
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();  // 2026-01-15 10:00 UTC
    std::shared_ptr<ShiftRepositoryImpl> store;
    OrderRepositoryImpl orders{db};

    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        connectTo(server.baseUrl());
    }

    // Builds the store over a client of that base address.
    void connectTo(const QString& baseUrl) {
        auto client =
            std::make_shared<HttpClient>(HttpClientOptions{baseUrl, kPatientTimeoutMs, kPatientTimeoutMs});
        store =
            std::make_shared<ShiftRepositoryImpl>(db, std::make_shared<ShiftRemoteDataSource>(client), clock);
    }

    // A loopback address where nothing listens: every connection is refused.
    static QString unreachableAddress() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1/").arg(port);
    }

    Shift open(double amount = 100, std::optional<QString> cashier = QString("Nadia")) {
        return await(
            store->openShift(1, 4, amount, 3, std::move(cashier)));  // user 4 is a cashier of the demo shop
    }
    Shift close(std::int64_t id, double counted, std::optional<QString> notes = std::nullopt) {
        return await(store->closeShift(id, counted, std::move(notes)));
    }
    void move(std::int64_t id, const QString& type, double amount, std::optional<QString> description = {}) {
        await(store->addCashTransaction(id, type, amount, std::move(description)));
    }

    db::ShiftEntity shiftRow(std::int64_t id) {
        return db->shifts().selectSingle(db::Query::filter("id = ?", id)).value();
    }
    std::vector<db::CashTransactionEntity> movementRows(std::int64_t shiftId) {
        return db->cashTransactions().select(db::Query::filter("shift_id = ?", shiftId).orderedBy("id"));
    }

    // A completed order at the till, `minutes` after the clock's current time.
    void sell(const QString& uuid, double total, const QString& method, std::optional<Json> details,
              int minutes = 1, int status = Order::kPending) {
        orders.createOrder(Order{.uuid = uuid,
                                 .total = total,
                                 .status = status,
                                 .createdAt = clock->now().addSecs(minutes * 60),
                                 .paymentMethod = method,
                                 .paymentDetails = std::move(details)},
                           0);
    }
};

}  // namespace kv::test
