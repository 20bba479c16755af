#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/bloc.h"
#include "core/state/broadcast.h"
#include "core/time/clock.h"
#include "features/selling/presentation/bloc/cart/cart_event.h"
#include "features/selling/presentation/bloc/cart/cart_state.h"
#include "features/selling/presentation/bloc/cart/cart_store.h"

namespace kv {

// What the cart tells the screen besides its states: why a checkout stored nothing, why a refund or
// an edit of a past order was refused, or why a hold was (in the user's language).
struct CartNotice {
    enum class Kind {
        checkoutFailed,  // nothing of the order was stored; the cart is as it was
        refundRefused,   // the order was not loaded; the cart is as it was
        editRefused,     // likewise
        holdRefused,     // a refund or an edit is paid or cleared, not held; the cart is as it was
    };
    Kind kind = Kind::checkoutFailed;
    QString message;

    bool operator==(const CartNotice&) const = default;
};

// The cashier's current sale (see CartState). One machine per selling screen; every handler starts
// as its event arrives, and a handler that waits for the store does not hold back the events after
// it. The rules that keep the sale whole however long a save takes:
//
//  - One save at a time: checkouts, holds, resumes and order loads share a lane of droppable
//    events, so one that comes while a checkout or a hold is under way is refused.
//  - A resumed held ticket stays stored while its lines are in the cart: the checkout or hold that
//    replaces it removes it in the same transaction as it stores the new order, so a stop at any
//    moment loses nothing and resuming it again never makes two of it. Clearing the cart, emptying
//    it line by line or loading another order or ticket in its place leaves the ticket stored.
//  - While a checkout or a hold is under way, the lines being saved stay as they are (changes,
//    removals, clearing, another customer are refused); products added meanwhile show in the cart
//    and are kept for the next sale once the save has succeeded.
//  - The order is built, customer included, when the checkout starts. The balance change it makes
//    (the "due" of the payment details: owed by the customer on a sale or an edit, owed to them on a
//    refund) is stored in the order's own transaction, so a failed checkout leaves nothing stored.
//  - Every amount is in whole cents, as the receipt prints it.
//  - Lines merge only when product, variant and unit price agree; a product added at an override
//    price always gets a line of its own.
//  - Lines of a loaded or resumed order come back with their catalogue product (variant, weighed
//    flag, minimum and wholesale prices) when the catalogue still has it.
//  - A past order is loaded for a refund or an edit as it stands (order_standing.h): its lines less
//    what its completed refunds gave back, its total less what they paid back, so a refund offers
//    only what is left and an edit's difference is counted from what is left. A held ticket, a
//    refund, an order an edit replaced or one given back in full is refused (notices()); the order
//    store checks the same again as it stores the refund or edit. A refund or an edit is not held
//    (a ticket keeps lines, not the sale they settle).
//
// Once closed (sign-out), a save under way still ends as it would, but nothing is published.
class CartBloc : public Bloc<CartBloc, CartEvent, CartState> {
public:
    explicit CartBloc(std::shared_ptr<CartStore> store, std::shared_ptr<Clock> clock = systemClock());

    Broadcast<CartNotice>& notices() { return notices_; }
    // Whether a checkout or hold is being saved.
    bool isSaving() const { return isHandling<Checkout>() || isHandling<HoldOrder>(); }

    QCoro::Task<> on(const CartStarted& event, Emit emit);
    QCoro::Task<> on(const AddProduct& event, Emit emit);
    QCoro::Task<> on(const UpdateQuantity& event, Emit emit);
    QCoro::Task<> on(const UpdateItem& event, Emit emit);
    QCoro::Task<> on(const RemoveItem& event, Emit emit);
    QCoro::Task<> on(const ClearCart& event, Emit emit);
    QCoro::Task<> on(const LoadOrderForEdit& event, Emit emit);
    QCoro::Task<> on(const LoadOrderForRefund& event, Emit emit);
    QCoro::Task<> on(const Checkout& event, Emit emit);
    QCoro::Task<> on(const SelectCustomer& event, Emit emit);
    QCoro::Task<> on(const HoldOrder& event, Emit emit);
    QCoro::Task<> on(const ResumeOrder& event, Emit emit);

    // The state with these lines: the amounts worked out again, status back to initial, lastOrder
    // dropped after a success.
    static CartState withLines(const CartState& state, std::vector<CartItem> lines);
    // A new order of the cart (status 0, method "cash", no details), with a new UUID and the time.
    Order orderFromState(const CartState& state) const;

private:
    // The past order as it stands and what stands of it, or none (the refusal said on notices())
    // when it may not be refunded (`refund`) or edited now.
    struct Settled {
        Order left;
        OrderStanding standing;
    };
    std::optional<Settled> settleable(const Order& order, bool refund);
    // Whether the lines may change now; logs the refusal when they may not.
    bool linesMayChange(const char* what) const;
    // Cart lines of an order's lines, with their catalogue products where there are any.
    std::vector<CartItem> linesOf(const Order& order, bool negate);
    void addToCart(const AddProduct& event, const Emit& emit);
    void applyQuantity(const CartItem& item, double quantity, std::optional<double> price, const Emit& emit);
    void removeLine(const CartItem& item, const Emit& emit);
    // After a successful checkout or hold: a new sale with the products added while it was saved.
    void startNextSale(std::optional<Order> lastOrder, const Emit& emit);

    std::shared_ptr<CartStore> store_;
    std::shared_ptr<Clock> clock_;
    Broadcast<CartNotice> notices_;
    bool linesFrozen_ = false;                // a checkout or hold is saving these lines
    std::vector<AddProduct> addedMeanwhile_;  // products added while they were frozen
    // The held ticket the cart's lines came from, still stored; the sale or hold that replaces it
    // removes it.
    std::optional<std::int64_t> resumedTicket_;
};

}  // namespace kv
