/*
 * Converts orders between domain records and database rows, and saves, deletes and marks them as
 * synced. Most of the logic is in writeOrder: under the write lock it resolves the customer's
 * current id, has settle check a refund or edit against the order it names, then writes the order,
 * its lines, the balance change and the removal of a replaced ticket, and commits them together.
 * It is static and takes its connection as an argument, so it does not depend on the connection
 * this object holds. List and standing reads pass straight through to order_reads.
 */
#include "features/orders/data/order_repository_impl.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "core/database/text.h"
#include "core/errors/exceptions.h"
#include "core/json/json_fields.h"
#include "features/orders/data/order_reads.h"

namespace kv {
namespace {

// The order made out to `customerId` instead of the customer it names, in its payment details too
// where they name that customer.
Order madeOutTo(const Order& order, std::int64_t customerId) {
    Order moved = order;
    if (moved.paymentDetails) {
        const Json* named = json::valueAt(*moved.paymentDetails, "customer_id");
        // Must run before the customer id is replaced below, as it compares with the old one. With
        // an order for customer 7 moving to 42, details naming 7 become 42, while details naming 9
        // stay 9.
        if (named && json::asInteger(*named) == order.customerId)
            (*moved.paymentDetails)["customer_id"] = customerId;
    }
    moved.customerId = customerId;
    return moved;
}

}  // namespace

OrderRepositoryImpl::OrderRepositoryImpl(std::shared_ptr<PosDatabase> database) : db_(std::move(database)) {}

Order OrderRepositoryImpl::toDomain(const db::Order& row, std::vector<OrderItem> items) {
    return Order{
        .id = row.id,
        .uuid = db::fromDb(row.uuid),
        .reference = db::fromDb(row.reference),
        .total = row.total,
        .taxTotal = row.taxTotal,
        .subtotal = row.subtotal,
        .status = static_cast<int>(row.status),
        .createdAt = row.createdAt,
        .items = std::move(items),
        .customerId = row.customerId,
        .paymentMethod = db::fromDb(row.paymentMethod),
        .paymentDetails = row.paymentDetails,
    };
}

OrderItem OrderRepositoryImpl::toDomain(const db::OrderItem& row) {
    return OrderItem{
        .id = row.id,
        .productId = row.productId,
        .variantId = row.variantId,
        .productName = db::fromDb(row.productName),
        .quantity = row.quantity,
        .price = row.price,
        .tax = row.tax,
        .discount = row.discount,
    };
}

// Builds the row without its balance change, which writeOrder fills in. The ids of a refunded or
// edited order are lifted out of the payment details into columns of their own, which the reads of
// an order's standing look up by index.
db::OrdersCompanion OrderRepositoryImpl::toInsert(const Order& order) {
    auto row = db::OrdersCompanion::insert(db::toDb(order.uuid), order.total, order.taxTotal, order.subtotal);
    row.reference = db::toDb(order.reference);
    row.customerId = order.customerId;
    row.paymentMethod = db::toDb(order.paymentMethod);
    row.paymentDetails = order.paymentDetails;
    row.status = std::int64_t{order.status};
    row.createdAt = order.createdAt;
    row.refundOf = db::refundedOrderId(order.paymentDetails);
    row.editOf = db::editedOrderId(order.paymentDetails);
    return row;
}

// The line's own id is not carried over; the order's id is a parameter because it is known only
// once the order row is inserted.
db::OrderItemsCompanion OrderRepositoryImpl::toInsert(const OrderItem& item, std::int64_t orderId) {
    auto row = db::OrderItemsCompanion::insert(orderId, item.productId, db::toDb(item.productName),
                                               item.quantity, item.price, item.tax);
    row.variantId = item.variantId;
    row.discount = item.discount;
    return row;
}

std::int64_t OrderRepositoryImpl::createOrder(const Order& order, double customerDue,
                                              std::optional<std::int64_t> replacedTicket) {
    return writeOrder(*db_, db_->connection(), order, customerDue, replacedTicket);
}

std::int64_t OrderRepositoryImpl::writeOrder(const PosDatabase& database, db::SqliteConnection& connection,
                                             const Order& order, double customerDue,
                                             std::optional<std::int64_t> replacedTicket) {
    // Checked before the lock is taken. The due may be negative, so the test is for non-zero, not
    // for above zero.
    if (customerDue != 0 && !order.customerId) {
        throw std::invalid_argument("An amount due needs a customer to owe it");
    }
    const db::OrdersTable orders(connection);
    const db::OrderItemsTable orderItems(connection);
    // The write lock first: a customer made at this till may take the server's id until then (a
    // push's acknowledgement, on another connection), and what stands of a refunded sale is read
    // as no other write can change it.
    db::Transaction tx(connection, db::Transaction::Lock::Immediate);
    // The customer's id as it stands now (0 when the sale names no customer).
    const std::int64_t customerId = order.customerId ? database.currentCustomerId(*order.customerId) : 0;
    // Has to come before the insert: once stored, a completed refund would be counted in the
    // standing of its original and so be weighed against itself. Held tickets complete nothing and
    // skip the check.
    if (order.status != Order::kHeld) settle(connection, order);
    auto row =
        toInsert(!order.customerId || customerId == *order.customerId ? order : madeOutTo(order, customerId));
    row.balanceChange = customerDue;
    const std::int64_t orderId = orders.insert(row);
    for (const auto& item : order.items) orderItems.insert(toInsert(item, orderId));
    if (customerDue != 0) {
        // Added to the stored balance, not to one read earlier: two sales for the same customer
        // both count, whatever the caller last saw.
        const std::vector<db::SqlValue> args{customerDue, customerId};
        // Uses the id resolved under the lock, not the one in the order. A balance of 50 becomes
        // 70 with a due of 20, and 30 with a due of -20.
        const auto changed = connection.execute(
            "UPDATE \"customers\" SET \"balance\" = \"balance\" + ? WHERE \"id\" = ?", args);
        // The order would say the customer owes (or is owed) an amount kept nowhere: nothing is
        // written.
        if (changed == 0)
            throw std::invalid_argument("Customer " + std::to_string(customerId) + " is not stored");
        // The update above is plain SQL, not a call on a table object, so the changed table is
        // named by hand.
        connection.announce({"customers"});
    }
    // Done before the commit, so the ticket disappears only if the order replacing it is stored.
    if (replacedTicket) removeHeldTicket(connection, *replacedTicket);
    tx.commit();
    return orderId;
}

std::vector<Order> OrderRepositoryImpl::getPendingOrders() {
    return order_reads::pending(db_->connection());
}

std::vector<Order> OrderRepositoryImpl::getOrders(int limit) {
    return order_reads::latest(db_->connection(), limit);
}

std::vector<Order> OrderRepositoryImpl::getHeldOrders() {
    return order_reads::held(db_->connection());
}

bool OrderRepositoryImpl::hasRefundOf(std::int64_t orderId) {
    return order_reads::hasRefundOf(db_->connection(), orderId);
}

OrderStanding OrderRepositoryImpl::standingOf(const Order& order) {
    return order_reads::standingOf(db_->connection(), order);
}

std::int64_t OrderRepositoryImpl::currentCustomerId(std::int64_t customerId) {
    return db_->currentCustomerId(customerId);
}

void OrderRepositoryImpl::settle(db::SqliteConnection& connection, const Order& order) {
    const bool refund = givesMoneyBack(order);
    const std::optional<std::int64_t> originalId =
        refund ? db::refundedOrderId(order.paymentDetails) : db::editedOrderId(order.paymentDetails);
    if (!originalId) return;  // a sale, or a refund that names no order
    const std::optional<Order> original = order_reads::orderById(connection, *originalId);
    // Starts as a refusal, so an original that is not found is refused; when it is found, the
    // verdict of storeRefusal takes over, and an empty one lets the write go on.
    std::optional<SettlementRefusal> refused = SettlementRefusal::notStored;
    if (original) refused = storeRefusal(order, *original, order_reads::standingOf(connection, *original));
    if (refused) throw Exception(refusalText(*refused, refund), ErrorKind::Cache);
}

void OrderRepositoryImpl::removeHeldTicket(db::SqliteConnection& connection, std::int64_t id) {
    const auto held = db::Query::filter("\"id\" = ? AND \"status\" = ?", id, Order::kHeld);
    // The lines go only if the order row went. For id 5 with status 0 the filter matches nothing,
    // remove returns 0 and the lines of that completed order stay.
    if (db::OrdersTable(connection).remove(held) > 0)
        db::OrderItemsTable(connection).remove(db::Query::filter("\"order_id\" = ?", id));
}

// Removes an order whatever its status, unlike removeHeldTicket, and leaves the customer's balance
// as it is. One transaction keeps lines from outliving their order if the second removal fails.
void OrderRepositoryImpl::deleteOrder(std::int64_t id) {
    db_->transaction([&] {
        db_->orders().remove(db::Query::filter("\"id\" = ?", id));
        db_->orderItems().remove(db::Query::filter("\"order_id\" = ?", id));
    });
}

// Sets only the reference and the status, whatever the status was before. An id that matches no
// order changes nothing and raises no error here.
void OrderRepositoryImpl::markAsSynced(std::int64_t id, const QString& reference) {
    db::OrdersCompanion change;
    change.reference = std::optional(db::toDb(reference));
    change.status = std::int64_t{Order::kSynced};
    db_->orders().update(change, db::Query::filter("\"id\" = ?", id));
}

}  // namespace kv
