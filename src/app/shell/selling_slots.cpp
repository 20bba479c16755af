#include "app/shell/selling_slots.h"

#include <QPointer>

#include "app/shell/catalog_slots.h"
#include "app/shell/management_tabs.h"
#include "core/di/service_locator.h"
#include "core/ui/provider_scope.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/documents/presentation/sale_print_listener.h"
#include "features/orders/presentation/orders_history_screen.h"
#include "features/reports/presentation/reports_page.h"
#include "features/sales/presentation/bloc/quote_bloc.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/bloc/cart/completed_sales.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "features/selling/presentation/widgets/cart_sidebar.h"
#include "features/selling/presentation/widgets/replace_cart.h"
#include "features/settings/presentation/settings_dialog.h"

namespace kv {

void openOrderHistory(QWidget* rail) {
    // An edit or a refund chosen there goes into the selling screen's cart, asking first when the
    // cart has lines.
    QPointer<QWidget> host(rail);
    OrdersHistoryScreen::show(rail, OrderHistoryServices::standard(), [host](OrderActionResult result) {
        if (!host) return;
        if (const std::shared_ptr<CartBloc> cart = ui::lookup<CartBloc>(host))
            loadOrderIntoCart(host, cart, std::move(result.order), result.type == OrderActionType::refund);
    });
}

RailPageOpeners standardRailPages() {
    RailPageOpeners pages;
    pages.reports = [](QWidget* rail) {
        ReportsPage::show(rail, ui::lookup<ShiftBloc>(rail), ui::lookup<AuthBloc>(rail));
    };
    pages.management = [](QWidget* rail) { openManagementPanel(rail); };
    pages.settings = [](QWidget* rail) { SettingsDialog::show(rail); };
    pages.orderHistory = [](QWidget* rail) { openOrderHistory(rail); };
    return pages;
}

SellingSlots standardSellingSlots() {
    SellingSlots slots;
    slots.pages = standardRailPages();
    slots.cartPanel = [](QWidget* parent) -> QWidget* {
        auto* panel = new CartSidebar(parent);
        new SalePrintListener(panel, completedSalesOf(panel->cart()));  // the receipt of each completed sale
        return panel;
    };
    slots.provideMachines = [](ui::ProviderScope& scope) {
        scope.provideLazy<CartBloc>(
            [] {
                auto cart = sl().get<CartBloc>();
                cart->add(CartStarted{});
                return cart;
            },
            [](CartBloc& cart) { cart.close(); });
        // The quote machine the cart panel saves the sale as a quote through (none where the registry
        // has no quotes: the panel then offers no quote).
        if (sl().isRegistered<QuoteBloc>()) {
            scope.provideLazy<QuoteBloc>([] { return sl().get<QuoteBloc>(); },
                                         [](QuoteBloc& quotes) { quotes.close(); });
        }
    };
    addCatalogSlots(slots);
    return slots;
}

}  // namespace kv
