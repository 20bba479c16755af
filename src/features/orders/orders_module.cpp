/*
 * Registers the factories of the order store's three services under their slot numbers. Each
 * factory looks up what it needs when it runs, not at registration.
 */
#include "features/orders/orders_module.h"

#include "core/di/registry_table.h"
#include "core/network/http_client.h"
#include "features/database/pos_database.h"
#include "features/orders/data/order_local_data_source.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/data/order_repository_impl.h"

namespace kv {

void registerOrders(RegistryTable& t) {
    // 8 L  orders' local source (holds nothing)
    t.lazy<OrderLocalDataSource>(8, [] { return std::make_shared<OrderLocalDataSourceImpl>(); });
    // 21 L orders
    t.lazy<OrderRepository>(21,
                            [] { return std::make_shared<OrderRepositoryImpl>(sl().get<PosDatabase>()); });
    // 24 L orders' remote source (holds nothing)
    t.lazy<OrderRemoteDataSource>(24, [] {
        // The result is dropped: the call only has HttpClient resolved before the remote source is
        // made.
        sl().get<HttpClient>();
        return std::make_shared<OrderRemoteDataSourceImpl>();
    });
}

}  // namespace kv
