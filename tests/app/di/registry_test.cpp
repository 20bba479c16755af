/*
 * Checks what configureDependencies puts into the shared service locator: the order of
 * registrations, which services are shared or built anew, and what is left undone until first use.
 * The fixture only starts a fake server and points the base URL at it, so each test calls
 * configureDependencies itself before it asks the locator for anything. The last test goes further
 * and sends a request through the registered client, to see stored terminal data arrive as
 * headers.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "app/di/injection.h"
#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/network/api_config.h"
#include "core/network/http_client.h"
#include "fake_back_office.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/database/pos_database.h"
#include "features/device/data/terminal_dto.h"
#include "features/device/domain/device_repository.h"
#include "features/orders/domain/order_repository.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "locator_test.h"
#include "platform/app_paths.h"
#include "platform/secure_store.h"
#include "test_env.h"

using namespace kv;

namespace {

class RegistryTest : public test::LocatorTest {
protected:
    test::TempHome home;
    fake::FakeBackOffice server;

    void SetUp() override {
        LocatorTest::SetUp();
        ASSERT_NE(server.start(), 0);
        ApiConfig::setBaseUrl(server.baseUrl());
    }
};

TEST_F(RegistryTest, RegistersInOrderAndBuildsOnlyWhatItMust) {
    configureDependencies();
    const auto regs = sl().registrations();
    // Fatal, because front() on an empty list is undefined behaviour.
    ASSERT_FALSE(regs.empty());
    EXPECT_NE(regs.front().type.find("PosDatabase"), std::string::npos);
    EXPECT_EQ(regs.front().kind, ServiceLocator::Kind::Eager);
    // The database object exists, but the file is opened only by its first statement.
    EXPECT_FALSE(QFile::exists(QDir(AppPaths::appSupportDir()).filePath("kortiva_pos.sqlite")));
    // Two lookups give the same pointer, so everything that asks for the database shares one
    // object.
    EXPECT_EQ(sl().get<PosDatabase>(), sl().get<PosDatabase>());
}

TEST_F(RegistryTest, TheTableOrderIsKept) {
    configureDependencies();
    // The services registered so far, in the order of the registry table, then the background ones.
    const std::vector<std::string> expected = {
        "PosDatabase",
        "SecureStore",
        "ConnectivityMonitor",
        "HttpClient",
        "DeviceLocalDataSource",
        "CustomerRepository",
        "CustomerSelectionCubit",
        "OrderLocalDataSource",
        "HardwareService",
        "ShiftRemoteDataSource",
        "CategoryRemoteDataSource",
        "ProductRemoteDataSource",
        "StockRemoteDataSource",
        "UserRemoteDataSource",
        "OrderRepository",
        "QuoteRepository",
        "OrderRemoteDataSource",
        "AuthLocalDataSource",
        "ShiftRepository",
        "ShiftBloc",
        "QuoteBloc",
        "NetworkInfo",
        "InvoiceRepository",
        "CartBloc",
        "DeviceRepository",
        "PosRepository",
        "SyncRepository",
        "InvoiceBloc",
        "SyncBloc",
        "AppSettings",
        "AuthRepository",
        "AuthInterceptor",
        "CatalogBloc",
        "AuthBloc",
        "PurchaseOrderRepository",
        "SupplierRepository",
        "PurchaseOrderBloc",
        "ConnectivityService",
        "OfflineQueueService",
        "QueueReplayer",
        "ProductImageCache",
        "SyncScheduler",
    };
    std::vector<std::string> actual;
    // Keeps what follows the last colon, so "kv::PosDatabase" becomes "PosDatabase". With no colon
    // rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    for (const auto& r : sl().registrations()) actual.push_back(r.type.substr(r.type.rfind(':') + 1));
    // Compares the full lists, so a service added, removed or moved in the registry fails here
    // until the table above has it at the same place.
    EXPECT_EQ(actual, expected);
}

TEST_F(RegistryTest, KindsAsTheTableSays) {
    configureDependencies();
    // Both results stay alive until the comparison ends, so the second object cannot reuse the
    // first one's address and look like the same one.
    EXPECT_NE(sl().get<AuthBloc>(), sl().get<AuthBloc>()) << "state machines are factories";
    EXPECT_NE(sl().get<CartBloc>(), sl().get<CartBloc>());
    // A cart machine from the locator starts at the default state, with nothing carried over from
    // the two built just before.
    EXPECT_EQ(sl().get<CartBloc>()->state(), CartState{});
    EXPECT_EQ(sl().get<OrderRepository>(), sl().get<OrderRepository>()) << "repositories are singletons";
    auto settings = sl().get<AppSettings>();
    // Nothing has been saved in this test, so these are the values the settings fall back on.
    EXPECT_EQ(settings->currency(), "DH");
    EXPECT_EQ(settings->locale(), "en");
}

TEST_F(RegistryTest, EveryRequestCarriesTheOneDecoratorsHeaders) {
    configureDependencies();
    // The terminal is stored as JSON text before the request goes out. Its api_token and tenant_id
    // are the two values looked for in the headers below.
    sl().get<SecureStore>()->write(
        "cached_terminal",
        R"({"id":"1","device_name":"Caisse 1","tenant_id":"t-9","branch_id":"3","api_token":"tok-123"})");
    auto client = sl().get<HttpClient>();
    // Exactly one interceptor: a second would mean the headers are set in more than one place.
    EXPECT_EQ(client->interceptors().size(), 1u);
    server.script("GET", "/ping", fake::FakeReply::ok(Json::object()));
    // Waits for the reply, so the server has recorded the request by the time it is counted.
    test::await(client->get("/ping"));
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests().front();
    // The token gets the "Bearer " prefix, while the tenant id is sent as stored.
    EXPECT_EQ(request.header("Authorization"), "Bearer tok-123");
    EXPECT_EQ(request.header("X-Tenant-ID"), "t-9");
}

}  // namespace
