/*
 * Fills the selling screen's slots with the catalogue's part: a step that provides the catalogue
 * machine and the cart sink on the layout's scope, and two functions that make the tabs and the
 * grid.
 */
#include "app/shell/catalog_slots.h"

#include "core/di/service_locator.h"
#include "core/ui/provider_scope.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/catalog/presentation/logic/cart_sink.h"
#include "features/catalog/presentation/widgets/category_tabs.h"
#include "features/catalog/presentation/widgets/product_grid.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/bloc/cart/cart_bloc_sink.h"
#include "features/selling/presentation/widgets/selling_row.h"

namespace kv {

void addCatalogSlots(SellingSlots& slots) {
    // A step set earlier is kept and runs first, so this one adds to it instead of replacing it.
    auto previous = std::move(slots.provideMachines);
    slots.provideMachines = [previous = std::move(previous)](ui::ProviderScope& scope) {
        if (previous) previous(scope);
        scope.provideLazy<CatalogBloc>(
            [] {
                auto bloc = sl().get<CatalogBloc>();
                bloc->add(CatalogStarted{});
                return bloc;
            },
            [](CatalogBloc& bloc) { bloc.close(); });
        // The one place where the catalogue's additions meet the cart: the cart machine of this scope.
        scope.provideLazy<CartSink>([&scope]() -> std::shared_ptr<CartSink> {
            auto cart = scope.get<CartBloc>();
            // With no cart machine in the scope there is no sink either, and whoever asks for one
            // gets null.
            if (!cart) return nullptr;
            return cartSinkFor(cart);
        });
    };
    slots.categoryTabs = [](QWidget* parent) { return new CategoryTabs(parent); };
    slots.productGrid = [](QWidget* parent) { return new ProductGrid(parent); };
}

}  // namespace kv
