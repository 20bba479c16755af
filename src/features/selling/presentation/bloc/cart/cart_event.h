#pragma once

#include <QString>

#include <optional>
#include <variant>

#include "core/json/json.h"
#include "core/state/bloc.h"
#include "features/records/cart_item.h"
#include "features/records/customer.h"
#include "features/records/order.h"
#include "features/records/product.h"
#include "features/records/product_variant.h"

namespace kv {

// The lane of the events that save the cart or replace it: one at a time, the others refused while
// one runs (a second checkout, hold or resume, an order load during a save).
struct CartSaveLane;

// The events of the cart machine. Each text form is "CartEvent." followed by the event's name and
// its fields in brackets as "name: value".

// The selling screen starts with this cart.
struct CartStarted {
    bool operator==(const CartStarted&) const = default;
    QString toString() const { return QStringLiteral("CartEvent.started()"); }
};

// A product to sell: from a tap on the product grid, the weight dialog or a scan. `quantity` is 1
// for a counted product and kilograms for a weighed one; `overridePrice` is a price the product
// must be sold at (a price barcode), which keeps the line apart from every other.
struct AddProduct {
    Product product;
    std::optional<ProductVariant> variant;
    double quantity = 1;
    std::optional<double> overridePrice;
    bool operator==(const AddProduct&) const = default;
    QString toString() const;
};

// The quantity stepper of a line; a quantity that is no longer a sale (or, on a refund cart, a
// return) removes the line.
struct UpdateQuantity {
    CartItem item;
    double quantity = 0;
    bool operator==(const UpdateQuantity&) const = default;
    QString toString() const;
};

// The line edit dialog and the price toggle: a new unit price and, when given, a new quantity.
struct UpdateItem {
    CartItem item;
    std::optional<double> quantity;
    double price = 0;
    bool operator==(const UpdateItem&) const = default;
    QString toString() const;
};

struct RemoveItem {
    CartItem item;
    bool operator==(const RemoveItem&) const = default;
    QString toString() const;
};

struct ClearCart {
    bool operator==(const ClearCart&) const = default;
    QString toString() const { return QStringLiteral("CartEvent.clearCart()"); }
};

// A past order brought back from the order history to be changed; paying stores a new order that
// refers to it.
struct LoadOrderForEdit {
    static constexpr EventPolicy policy = EventPolicy::Droppable;
    using Lane = CartSaveLane;
    Order order;
    bool operator==(const LoadOrderForEdit&) const = default;
    QString toString() const;
};

// A past order brought back to be refunded: its lines with their quantities negated.
struct LoadOrderForRefund {
    static constexpr EventPolicy policy = EventPolicy::Droppable;
    using Lane = CartSaveLane;
    Order order;
    bool operator==(const LoadOrderForRefund&) const = default;
    QString toString() const;
};

// Pays the cart: the payment method code and the payment details map (kept in its key order).
struct Checkout {
    static constexpr EventPolicy policy = EventPolicy::Droppable;
    using Lane = CartSaveLane;
    QString paymentMethod;
    Json paymentDetails = Json::object();
    bool operator==(const Checkout&) const = default;
    QString toString() const;
};

struct SelectCustomer {
    Customer customer;
    bool operator==(const SelectCustomer&) const = default;
    QString toString() const;
};

// Parks the cart as a held ticket.
struct HoldOrder {
    static constexpr EventPolicy policy = EventPolicy::Droppable;
    using Lane = CartSaveLane;
    bool operator==(const HoldOrder&) const = default;
    QString toString() const { return QStringLiteral("CartEvent.holdOrder()"); }
};

// A held ticket taken back into the cart, in place of its lines. The ticket stays stored until the
// checkout or hold that replaces it is stored.
struct ResumeOrder {
    static constexpr EventPolicy policy = EventPolicy::Droppable;
    using Lane = CartSaveLane;
    Order order;
    bool operator==(const ResumeOrder&) const = default;
    QString toString() const;
};

using CartEvent =
    std::variant<CartStarted, AddProduct, UpdateQuantity, UpdateItem, RemoveItem, ClearCart, LoadOrderForEdit,
                 LoadOrderForRefund, Checkout, SelectCustomer, HoldOrder, ResumeOrder>;

}  // namespace kv
