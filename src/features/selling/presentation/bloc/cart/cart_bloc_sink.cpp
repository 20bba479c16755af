#include "features/selling/presentation/bloc/cart/cart_bloc_sink.h"

#include "features/catalog/presentation/logic/cart_sink.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"

namespace kv {

namespace {

// The grid's taps, the dialogs' answers and the scanner's finds, as lines of the selling screen's
// cart machine.
class CartBlocSink final : public CartSink {
public:
    explicit CartBlocSink(std::weak_ptr<CartBloc> cart) : cart_(std::move(cart)) {}

    void addProduct(CartAddition addition) override {
        auto cart = cart_.lock();
        if (!cart || cart->isClosed()) return;
        cart->add(AddProduct{.product = std::move(addition.product),
                             .variant = std::move(addition.variant),
                             .quantity = addition.quantity,
                             .overridePrice = addition.overridePrice});
    }

private:
    std::weak_ptr<CartBloc> cart_;
};

}  // namespace

std::shared_ptr<CartSink> cartSinkFor(std::weak_ptr<CartBloc> cart) {
    return std::make_shared<CartBlocSink>(std::move(cart));
}

}  // namespace kv
