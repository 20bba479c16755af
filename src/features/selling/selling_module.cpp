#include "features/selling/selling_module.h"

#include "core/di/registry_table.h"
#include "core/network/http_client.h"
#include "features/catalog/domain/customer_repository.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/database/pos_database.h"
#include "features/orders/data/order_saver.h"
#include "features/orders/domain/order_repository.h"
#include "features/selling/data/shift_remote_data_source.h"
#include "features/selling/data/shift_repository_impl.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/bloc/customer_selection/customer_selection_cubit.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"

namespace kv {

void registerSelling(RegistryTable& t) {
    // 7 F  the customer picker's state holder (it looks the customers up, keeps nothing of them)
    t.factory<CustomerSelectionCubit>(7, [] {
        sl().get<CustomerRepository>();
        return std::make_shared<CustomerSelectionCubit>();
    });
    // 10 F the shift endpoints
    t.factory<ShiftRemoteDataSource>(
        10, [] { return std::make_shared<ShiftRemoteDataSource>(sl().get<HttpClient>()); });
    // 27 F register shifts: local first, then the server
    t.factory<ShiftRepository>(27, [] {
        return std::make_shared<ShiftRepositoryImpl>(sl().get<PosDatabase>(),
                                                     sl().get<ShiftRemoteDataSource>());
    });
    // 28 F the register shift machine, one per selling screen
    t.factory<ShiftBloc>(28, [] { return std::make_shared<ShiftBloc>(sl().get<ShiftRepository>()); });
    // 32 F the cart, one per selling screen: orders saved as the order store saves them, on a
    //      worker of the cart's own (a pull holding the write lock never holds the window), the
    //      products of loaded orders looked up in the catalogue
    t.factory<CartBloc>(32, [] {
        return std::make_shared<CartBloc>(
            std::make_shared<RepositoryCartStore>(sl().get<OrderRepository>(), sl().get<PosRepository>(),
                                                  std::make_shared<OrderSaver>(sl().get<PosDatabase>())));
    });
}

}  // namespace kv
