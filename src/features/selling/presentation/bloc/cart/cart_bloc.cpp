#include "features/selling/presentation/bloc/cart/cart_bloc.h"

#include <QLoggingCategory>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>
#include <utility>

#include "core/errors/error.h"
#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/money/money.h"

Q_LOGGING_CATEGORY(lcCart, "kortiva.pos.cart")

namespace kv {
namespace {

// Two unit prices are the same when they are the same amount of money.
bool samePrice(double a, double b) {
    return Money::fromDouble(a) == Money::fromDouble(b);
}

std::optional<std::int64_t> variantIdOf(const CartItem& item) {
    if (!item.variant) return std::nullopt;
    return item.variant->id;
}

// Whether `quantity` still sells (or, for a line returned on a refund, still returns) the line.
bool keepsLine(const CartItem& item, double quantity) {
    return item.quantity < 0 ? quantity < 0 : quantity > 0;
}

// The "due" of the payment details as a number; 0 when it is missing or not a number.
double dueOf(const Json& details) {
    if (!details.is_object()) return 0;
    const auto it = details.find("due");
    if (it == details.end() || !it->is_number()) return 0;
    return Money::fromDouble(it->get<double>()).toDouble();
}

// Why a save failed, as the cashier reads it: the error's own message (a refusal of the order store
// says what was refused), else its text.
QString failureReason(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        if (const auto own = e.ownMessage()) return *own;
        return errorText(e);
    } catch (...) {
        return errorText(std::current_exception());
    }
}

// A product the catalogue no longer has, rebuilt from what the order line kept.
Product placeholderProduct(const OrderItem& line, double taxRate) {
    return Product{
        .id = line.productId,
        .name = Json{{"en", line.productName.toStdString()}},
        .sku = QStringLiteral("UNKNOWN"),
        .price = line.price,
        .minPrice = 0,
        .taxRate = taxRate,
        // Only a weighed product is sold in fractions.
        .isWeighed = std::fabs(line.quantity - std::trunc(line.quantity)) > 1e-9,
    };
}

ProductVariant placeholderVariant(const OrderItem& line) {
    return ProductVariant{.id = *line.variantId,
                          .productId = line.productId,
                          .sku = QStringLiteral("UNKNOWN"),
                          .price = line.price,
                          .minPrice = 0};
}

}  // namespace

CartBloc::CartBloc(std::shared_ptr<CartStore> store, std::shared_ptr<Clock> clock)
    : Bloc(CartState{}), store_(std::move(store)), clock_(std::move(clock)) {}

CartState CartBloc::withLines(const CartState& state, std::vector<CartItem> lines) {
    CartState next = state;
    // A refund line pays back its share of what its sold line was paid; any other line is its unit
    // price times its quantity, in cents, as the receipt prints it.
    std::vector<Money> refunded;
    if (state.isRefund && state.soldOrder) {
        std::vector<OrderItem> given;
        given.reserve(lines.size());
        for (const auto& line : lines) {
            given.push_back(OrderItem{.productId = line.product.id,
                                      .variantId = variantIdOf(line),
                                      .quantity = line.quantity,
                                      .price = line.price});
        }
        refunded = refundLineAmounts(*state.soldOrder, state.soldStanding, given);
    }
    Money total;
    double net = 0;
    next.lineTotals.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CartItem& line = lines[i];
        const Money gross =
            i < refunded.size() ? refunded[i] : Money::fromDouble(line.price).times(line.quantity);
        total += gross;
        next.lineTotals.push_back(gross.toDouble());
        net += gross.toDouble() / (1 + line.taxRate / 100);
    }
    // The amount without tax is rounded once, over the whole cart; the tax is what remains.
    const Money subtotal = Money::fromDouble(net);
    next.items = std::move(lines);
    next.total = total.toDouble();
    next.subtotal = subtotal.toDouble();
    next.taxTotal = (total - subtotal).toDouble();
    next.difference =
        next.originalOrder ? (total - Money::fromDouble(next.originalOrder->total)).toDouble() : 0;
    if (state.status == CartStatus::success) next.lastOrder.reset();
    next.status = CartStatus::initial;
    return next;
}

Order CartBloc::orderFromState(const CartState& state) const {
    Order order{
        .uuid = QUuid::createUuid().toString(QUuid::WithoutBraces),
        .total = state.total,
        .taxTotal = state.taxTotal,
        .subtotal = state.subtotal,
        .status = Order::kPending,
        .createdAt = clock_->now().toLocalTime(),
        .customerId = state.customer ? std::optional(state.customer->id) : std::nullopt,
    };
    order.items.reserve(state.items.size());
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        const CartItem& line = state.items[i];
        const auto name = line.product.name.find("en");
        order.items.push_back(OrderItem{
            .id = 0,
            .productId = line.product.id,
            .variantId = variantIdOf(line),
            .productName = name != line.product.name.end() && name->is_string()
                               ? QString::fromStdString(name->get<std::string>())
                               : QStringLiteral("Product"),
            .quantity = line.quantity,
            .price = line.price,
            // The rate applied to the tax-inclusive unit price (how orders have always recorded it;
            // a loaded order recovers the rate from it).
            .tax = line.price * line.taxRate / 100,
            .discount = 0,
        });
        // A refund line's receipt prints what it pays back, which a part of a line given back in
        // parts may make a cent away from its unit price times its quantity.
        if (state.isRefund && i < state.lineTotals.size()) {
            const Money paidBack = Money::fromDouble(state.lineTotals[i]);
            if (order.items.back().amount() != paidBack) order.items.back().paidBack = paidBack;
        }
    }
    return order;
}

bool CartBloc::linesMayChange(const char* what) const {
    if (!linesFrozen_) return true;
    qCInfo(lcCart) << what << "refused: the cart is being saved";
    return false;
}

std::vector<CartItem> CartBloc::linesOf(const Order& order, bool negate) {
    std::vector<std::int64_t> ids;
    for (const auto& line : order.items) {
        if (std::find(ids.begin(), ids.end(), line.productId) == ids.end()) ids.push_back(line.productId);
    }
    std::unordered_map<std::int64_t, Product> catalogue;
    try {
        for (auto& product : store_->productsByIds(ids)) catalogue.emplace(product.id, std::move(product));
    } catch (const std::exception& e) {
        // The lines still come back, as the order kept them.
        qCWarning(lcCart) << "catalogue lookup of the order's products failed:" << e.what();
    }

    std::vector<CartItem> lines;
    lines.reserve(order.items.size());
    for (const auto& line : order.items) {
        const double taxRate = line.price != 0 ? line.tax / line.price * 100 : 0;
        const auto found = catalogue.find(line.productId);
        CartItem item{
            .product = found != catalogue.end() ? found->second : placeholderProduct(line, taxRate),
            .quantity = negate ? -line.quantity : line.quantity,
            .price = line.price,
            .taxRate = taxRate,
        };
        if (line.variantId) {
            const auto& variants = item.product.variants;
            const auto v = std::find_if(variants.begin(), variants.end(),
                                        [&](const ProductVariant& pv) { return pv.id == *line.variantId; });
            item.variant = v != variants.end() ? *v : placeholderVariant(line);
        }
        lines.push_back(std::move(item));
    }
    return lines;
}

QCoro::Task<> CartBloc::on(const CartStarted&, Emit emit) {
    if (isSaving()) co_return;  // a save in progress keeps its status
    CartState next = state();
    next.status = CartStatus::initial;
    emit(std::move(next));
    co_return;
}

void CartBloc::addToCart(const AddProduct& event, const Emit& emit) {
    std::vector<CartItem> lines = state().items;
    const double unitPrice = event.overridePrice ? *event.overridePrice
                             : event.variant     ? event.variant->price
                                                 : event.product.price;
    const std::optional<std::int64_t> variantId =
        event.variant ? std::optional(event.variant->id) : std::nullopt;
    // A line whose price was overridden keeps to itself, whichever of the two came first.
    auto same = lines.end();
    if (!event.overridePrice) {
        same = std::find_if(lines.begin(), lines.end(), [&](const CartItem& line) {
            return !line.priceOverridden && line.product.id == event.product.id &&
                   variantIdOf(line) == variantId && samePrice(line.price, unitPrice);
        });
    }
    if (same != lines.end()) {
        *same = same->copyWith(same->quantity + event.quantity);
    } else {
        lines.push_back(CartItem{.product = event.product,
                                 .variant = event.variant,
                                 .quantity = event.quantity,
                                 .price = unitPrice,
                                 .taxRate = event.product.taxRate,
                                 .priceOverridden = event.overridePrice.has_value()});
    }
    emit(withLines(state(), std::move(lines)));
}

QCoro::Task<> CartBloc::on(const AddProduct& event, Emit emit) {
    if (linesFrozen_) addedMeanwhile_.push_back(event);
    addToCart(event, emit);
    co_return;
}

void CartBloc::removeLine(const CartItem& item, const Emit& emit) {
    std::vector<CartItem> lines = state().items;
    const auto it = std::find(lines.begin(), lines.end(), item);
    if (it != lines.end()) lines.erase(it);
    if (lines.empty()) resumedTicket_.reset();  // what comes next is another sale
    emit(withLines(state(), std::move(lines)));
}

void CartBloc::applyQuantity(const CartItem& item, double quantity, std::optional<double> price,
                             const Emit& emit) {
    if (!keepsLine(item, quantity)) {
        removeLine(item, emit);
        return;
    }
    std::vector<CartItem> lines = state().items;
    const auto it = std::find(lines.begin(), lines.end(), item);
    if (it == lines.end()) return;
    *it = it->copyWith(quantity, price);
    emit(withLines(state(), std::move(lines)));
}

QCoro::Task<> CartBloc::on(const UpdateQuantity& event, Emit emit) {
    if (linesMayChange("quantity change")) applyQuantity(event.item, event.quantity, std::nullopt, emit);
    co_return;
}

QCoro::Task<> CartBloc::on(const UpdateItem& event, Emit emit) {
    if (linesMayChange("line change"))
        applyQuantity(event.item, event.quantity.value_or(event.item.quantity), event.price, emit);
    co_return;
}

QCoro::Task<> CartBloc::on(const RemoveItem& event, Emit emit) {
    if (linesMayChange("line removal")) removeLine(event.item, emit);
    co_return;
}

QCoro::Task<> CartBloc::on(const ClearCart&, Emit emit) {
    if (!linesMayChange("clearing")) co_return;
    resumedTicket_.reset();
    emit(CartState{.lastOrder = state().lastOrder});
    co_return;
}

QCoro::Task<> CartBloc::on(const SelectCustomer& event, Emit emit) {
    if (!linesMayChange("customer change")) co_return;
    CartState next = state();
    next.customer = event.customer;
    if (next.status == CartStatus::success) next.lastOrder.reset();
    next.status = CartStatus::initial;
    emit(std::move(next));
    co_return;
}

std::optional<CartBloc::Settled> CartBloc::settleable(const Order& order, bool refund) {
    const auto refuse = [&](QString message) {
        qCInfo(lcCart) << (refund ? "refund" : "edit") << "refused:" << message;
        notices_.emit(
            {refund ? CartNotice::Kind::refundRefused : CartNotice::Kind::editRefused, std::move(message)});
    };
    OrderStanding standing;
    if (order.id && order.status != Order::kHeld) {
        try {
            standing = store_->standingOf(order);
        } catch (const std::exception& e) {
            //% "Could not check the order's refunds: %1"
            refuse(kv::tr("order_check_failed").arg(QString::fromUtf8(e.what())));
            return std::nullopt;
        }
    }
    if (const auto refused = settlementRefusal(order, standing)) {
        refuse(refusalText(*refused, refund));
        return std::nullopt;
    }
    return Settled{.left = standingOrder(order, standing), .standing = std::move(standing)};
}

QCoro::Task<> CartBloc::on(const LoadOrderForEdit& event, Emit emit) {
    const std::optional<Settled> settled = settleable(event.order, false);
    if (!settled) co_return;
    resumedTicket_.reset();
    CartState loaded{.originalOrder = settled->left, .lastOrder = state().lastOrder};
    emit(withLines(loaded, linesOf(settled->left, false)));
}

QCoro::Task<> CartBloc::on(const LoadOrderForRefund& event, Emit emit) {
    std::optional<Settled> settled = settleable(event.order, true);
    if (!settled) co_return;
    resumedTicket_.reset();
    CartState loaded{.isRefund = true,
                     .originalOrder = settled->left,
                     .soldOrder = event.order,
                     .soldStanding = std::move(settled->standing),
                     .lastOrder = state().lastOrder};
    emit(withLines(loaded, linesOf(settled->left, true)));
}

void CartBloc::startNextSale(std::optional<Order> lastOrder, const Emit& emit) {
    linesFrozen_ = false;
    resumedTicket_.reset();  // replaced by what was just stored
    emit(CartState{.status = CartStatus::success, .lastOrder = std::move(lastOrder)});
    for (const auto& added : std::exchange(addedMeanwhile_, {})) addToCart(added, emit);
}

QCoro::Task<> CartBloc::on(const Checkout& event, Emit emit) {
    if (state().items.empty()) co_return;
    linesFrozen_ = true;
    CartState loading = state();
    loading.status = CartStatus::loading;
    emit(loading);

    Order order = orderFromState(state()).copyWith(
        {.paymentMethod = event.paymentMethod, .paymentDetails = event.paymentDetails});
    // What the customer of this order owes more (a sale or edit left partly unpaid) or is owed (a
    // refund settled on the account: a "due" the shop has to give back).
    const double due = dueOf(event.paymentDetails);
    const double balanceChange = !order.customerId ? 0.0 : state().isRefund ? -due : due;

    std::exception_ptr error;
    try {
        // The last order is the stored one, local id included, so its first receipt prints the
        // number every later reprint of it prints.
        order.id = co_await store_->saveOrder(order, balanceChange, resumedTicket_);
    } catch (...) {
        error = std::current_exception();
    }
    if (emit.isDone()) co_return;  // closed meanwhile: the order is stored (or not); nothing to show
    if (error) {
        const QString reason = failureReason(error);
        qCWarning(lcCart) << "Checkout Error:" << reason;
        linesFrozen_ = false;
        addedMeanwhile_.clear();
        notices_.emit({CartNotice::Kind::checkoutFailed, reason});
        CartState failed = state();
        failed.status = CartStatus::failure;
        emit(std::move(failed));
        co_return;
    }
    startNextSale(std::move(order), emit);
}

QCoro::Task<> CartBloc::on(const HoldOrder&, Emit emit) {
    if (state().items.empty()) co_return;
    if (state().originalOrder) {
        // A ticket keeps lines, not the sale they settle: resumed, it would be a sale of its own.
        qCInfo(lcCart) << "hold refused: a refund or an edit";
        //% "A refund or an edit cannot be held: pay it or clear the cart."
        notices_.emit({CartNotice::Kind::holdRefused, kv::tr("hold_refused_settlement")});
        co_return;
    }
    linesFrozen_ = true;
    Order ticket = orderFromState(state()).copyWith({.status = Order::kHeld});

    std::exception_ptr error;
    try {
        co_await store_->saveOrder(ticket, 0, resumedTicket_);
    } catch (...) {
        error = std::current_exception();
    }
    if (emit.isDone()) co_return;
    if (error) {
        // The cart stays as it was, with whatever was added meanwhile.
        qCWarning(lcCart) << "Hold Error:" << errorText(error);
        linesFrozen_ = false;
        addedMeanwhile_.clear();
        co_return;
    }
    startNextSale(std::nullopt, emit);
}

QCoro::Task<> CartBloc::on(const ResumeOrder& event, Emit emit) {
    // The ticket stays stored until the sale or hold that replaces it is (see saveOrder).
    resumedTicket_ = event.order.id;
    CartState resumed{.lastOrder = state().lastOrder};
    emit(withLines(resumed, linesOf(event.order, false)));
    co_return;
}

}  // namespace kv
