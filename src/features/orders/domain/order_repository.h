#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "features/orders/domain/order_standing.h"
#include "features/records/order.h"

namespace kv {

// The terminal's orders: sales, refunds and held tickets, kept in the local database. Orders reach
// the server only through the order push, which reads the pending ones here and marks each
// acknowledged one as synced. Every call is a synchronous database call on the calling thread and
// throws the database's error as it comes.
class OrderRepository {
public:
    virtual ~OrderRepository();

    // Stores the order and its lines in one transaction; the record's ids are ignored and new row ids
    // assigned. Gives the order's new local id, the number its receipts print until the server gives
    // it a reference. When `customerDue` is not zero, the order's customer owes that much more: the balance
    // is raised in the same transaction, on the stored value (balance = balance + due), so the order
    // and the debt it creates are written together or not at all. A due without a customer on the
    // order is refused before anything is written; a due for a customer who is not stored fails the
    // transaction, so no order is kept whose debt is recorded nowhere. A negative due lowers the
    // balance (a refund, or an edit, settled on the customer's account). The due stays recorded with
    // the order while it is pending, so that a catalogue pull counts it on top of the back office's
    // balance until the back office has acknowledged the order.
    //
    // A completed refund or edit of a stored order (payment details "mode" "refund" or "edit" with its
    // "original_order_id") is settled against what stands of that order, in the same transaction,
    // online or offline alike: it is refused (kv::Exception with the cashier's message, nothing
    // written) when storeRefusal refuses it, or when the order it names is not stored.
    //
    // `replacedTicket`: the held ticket this order was made from (a resumed ticket paid, or held
    // again); it is removed in the same transaction, so the ticket is stored until the order that
    // replaces it is, and never beside it. An id that is no held ticket removes nothing.
    virtual std::int64_t createOrder(const Order& order, double customerDue,
                                     std::optional<std::int64_t> replacedTicket = std::nullopt) = 0;

    // Every order not yet sent (status 0), with its lines.
    virtual std::vector<Order> getPendingOrders() = 0;
    // The newest `limit` orders of any status, newest first, with their lines.
    virtual std::vector<Order> getOrders(int limit) = 0;
    // Every held ticket (status 10), with its lines.
    virtual std::vector<Order> getHeldOrders() = 0;

    // Whether a completed refund of the stored order `orderId` exists (a sale of status 0 or 1 whose
    // payment details say "mode" "refund" with that "original_order_id").
    virtual bool hasRefundOf(std::int64_t orderId) = 0;
    // What stands of the stored order `order` (its local id and lines): what its completed refunds
    // gave back, line by line, and the completed edit that replaced it.
    virtual OrderStanding standingOf(const Order& order) = 0;
    // The id the customer `customerId` goes by now: a customer made at this till whose row has since
    // taken the back office's id (a pushed sale's answer) goes by that id, as the orders stored for
    // them do; any other id as it is.
    virtual std::int64_t currentCustomerId(std::int64_t customerId) = 0;

    // Removes the order and its lines in one transaction; an unknown id changes nothing.
    virtual void deleteOrder(std::int64_t id) = 0;
    // Records the server's reference and moves the order to status 1.
    virtual void markAsSynced(std::int64_t id, const QString& reference) = 0;
};

}  // namespace kv
