#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/offline/offline_collection.h"
#include "features/purchases/data/purchase_dtos.h"

namespace kv {

class HttpClient;

// Purchase orders as an offline collection (core/offline): the back office first, the list file
// "purchase_orders_list" as this terminal's copy, and the offline queue for writes made while the
// server cannot be reached. Creates, approvals and payments carry a client request id, so a replay
// of a write whose reply was lost gets the first result (so does a receipt's live call); a cancel
// made offline is replayed to the cancel endpoint.
CollectionDescription purchaseOrderCollection();

// The list file, kept in the wire form (purchase_dtos.h). An order made offline is not written
// there (it shows once the server has it); an update made offline changes the order's supplier,
// dates, status, shipping cost, notes and terms; a cancel made offline marks it "cancelled".
std::shared_ptr<CollectionCopy> purchaseOrderListCopy();

// The one way to the back office's purchase orders. Every operation throws on failure:
// - NetworkFailure: the server cannot be reached and nothing could serve instead (no list kept, a
//   receipt of goods, which is never queued);
// - OfflineQueuedFailure: the server cannot be reached and the write waits in the offline queue
//   (create, update, approve, payment, cancel); the screens show it as queued, not as a failure;
// - anything else (a refusal, a reply that does not read) as the layer below threw it, with nothing
//   queued and the list file untouched.
// A delete made offline is queued, leaves the list file and returns normally. Ids go into paths
// percent-encoded; an id that is not a plain token is refused before anything is sent. A payment of
// an order whose earlier payments still wait in the queue is refused (kind Validation, nothing sent
// or queued) when it is more than what they leave due.
class PurchaseOrderRepository {
public:
    // An empty copy means the list file "purchase_orders_list".
    explicit PurchaseOrderRepository(CollectionCore::Collaborators collaborators);

    // The server's list, in its order, kept in the list file; offline, the list kept last time. A
    // 404 (the server does not offer purchasing) gives an empty list and leaves the file as it is.
    // The writes waiting in the offline queue are laid over it: an order made offline is listed at
    // the end (under a temporary id) as it was drafted, a payment waiting is counted (paid, due,
    // payment status, payments), an approval or a cancel waiting shows its status, a delete waiting
    // takes the order out; every order with writes waiting carries its mark (QueuedMark), a write
    // the server refused with its messages.
    // The whole list; `soFar` hears the orders read so far while a long list comes page by page.
    QCoro::Task<std::vector<PurchaseOrder>> getPurchaseOrders(
        std::function<void(std::shared_ptr<const std::vector<PurchaseOrder>>)> soFar = {});
    // Whether the list given last is the one kept on this terminal (or only the orders made here),
    // read while the back office could not be reached (not what the back office holds now).
    bool lastListFromCopy() const { return *fromCopy_; }
    // `requestId`: the form's client request id (one per form, so that saving it again after an
    // unknown outcome makes the order once); empty: a new one.
    QCoro::Task<PurchaseOrder> createPurchaseOrder(PurchaseOrder order,
                                                   std::optional<QString> requestId = {});
    QCoro::Task<PurchaseOrder> updatePurchaseOrder(PurchaseOrder order);
    QCoro::Task<> deletePurchaseOrder(QString id);
    // `requestId` of an approval, a receipt or a payment: its form's client request id, sent on every
    // try of that form (a receipt, never queued, sends it too), so that trying it again after an
    // unknown outcome is answered with the first result; empty: a new one. A receipt's
    // `receivedDate` and a payment's `paymentDate` are the form's, stamped once, so that every try
    // of the form sends the same body (an invalid receipt date: now).
    QCoro::Task<PurchaseOrder> approvePurchaseOrder(QString id, std::optional<QString> requestId = {});
    QCoro::Task<PurchaseOrder> receivePurchaseItems(QString id, std::vector<ReceivedItemDto> items,
                                                    std::optional<QString> requestId = {},
                                                    QDateTime receivedDate = {});
    QCoro::Task<PurchaseOrder> addPayment(QString id, Money amount, QDateTime paymentDate,
                                          QString paymentMethod, std::optional<QString> reference,
                                          std::optional<QString> requestId = {});
    QCoro::Task<PurchaseOrder> cancelPurchaseOrder(QString id);

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<CollectionCore> collection_;
    std::shared_ptr<bool> fromCopy_ = std::make_shared<bool>(false);
};

// The back office's suppliers ("/api/v1/suppliers"), not kept anywhere: every error is thrown on as
// it came; a 404 gives an empty list.
class SupplierRepository {
public:
    explicit SupplierRepository(std::shared_ptr<HttpClient> client);

    QCoro::Task<std::vector<Supplier>> getSuppliers();

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace kv
