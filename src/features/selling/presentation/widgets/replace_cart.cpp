/*
 * Guards the cart against being overwritten without a question. With an empty cart the replacement
 * runs before the function returns; otherwise it waits in the dialog's callback and may never run.
 * Loading a past order goes through the same guard.
 */
#include "features/selling/presentation/widgets/replace_cart.h"

#include <utility>

#include "core/i18n/app_translations.h"
#include "core/ui/dialog.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"

namespace kv {

void replaceCartAfterAsking(QWidget* host, const CartBloc& cart, std::function<void()> replace) {
    if (cart.state().items.empty()) {
        replace();
        return;
    }
    ui::confirm(host, kv::tr("replace_cart_title"), kv::tr("replace_cart_message"), kv::tr("replace"),
                kv::tr("cancel"), false, [replace = std::move(replace)](bool yes) {
                    if (yes) replace();
                });
}

void loadOrderIntoCart(QWidget* host, const std::shared_ptr<CartBloc>& cart, Order order, bool forRefund) {
    // The shared pointer in the closure keeps the cart alive while the question is open.
    replaceCartAfterAsking(host, *cart, [cart, order = std::move(order), forRefund] {
        if (forRefund) {
            cart->add(LoadOrderForRefund{order});
        } else {
            cart->add(LoadOrderForEdit{order});
        }
    });
}

}  // namespace kv
