/*
 * Plugs the catalogue into the selling screen's slots. addCatalogSlots wraps the provideMachines
 * already there, so machines added earlier are still provided, and first; the tabs and grid
 * builders replace any earlier ones. The call itself makes no machine or widget: that happens when
 * the stored functions run, and for the catalogue machine at its first lookup.
 */
#include "features/pos/presentation/widgets/catalog_slots.h"

#include <QLoggingCategory>

#include "core/di/service_locator.h"
#include "core/ui/provider_scope.h"
#include "features/pos/presentation/bloc/catalog/catalog_bloc.h"
#include "features/pos/presentation/logic/cart_sink.h"
#include "features/pos/presentation/widgets/category_tabs.h"
#include "features/pos/presentation/widgets/product_grid.h"
#include "features/pos/presentation/widgets/selling_row.h"

Q_LOGGING_CATEGORY(lcCatalogCart, "kortiva.pos.cart")

namespace kv {

namespace {

// Stands for the cart until the cart machine is on the selling screen.
class LoggingCartSink final : public CartSink {
public:
    void addProduct(CartAddition addition) override {
        // In the log, 0 stands for no variant and -1 for no overriding price.
        qCInfo(lcCatalogCart) << "add" << addition.product.id
                              << (addition.variant ? addition.variant->id : std::int64_t{0})
                              << addition.quantity
                              << (addition.overridePrice ? *addition.overridePrice : -1.0);
    }
};

}  // namespace

void addCatalogSlots(SellingSlots& slots) {
    // Moved out and captured by value, since a lambda that called slots.provideMachines would call
    // itself. It may be empty, and calling an empty std::function throws, hence the test inside.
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
        scope.provide<CartSink>(std::make_shared<LoggingCartSink>());
    };
    slots.categoryTabs = [](QWidget* parent) { return new CategoryTabs(parent); };
    slots.productGrid = [](QWidget* parent) { return new ProductGrid(parent); };
}

}  // namespace kv
