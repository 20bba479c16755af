#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/collections/document_machine.h"
#include "core/money/money.h"
#include "features/purchases/data/purchase_repositories.h"

namespace kv {

// --- Events ---------------------------------------------------------------------------------

// Loads the whole list; the filters are carried but do not narrow it (nothing sets them).
struct LoadPurchaseOrders {
    std::optional<QString> status;
    std::optional<QString> paymentStatus;
    std::optional<QString> supplierId;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
};
// Loads the list and selects one order of it.
struct LoadPurchaseOrder {
    QString id;
};
struct CreatePurchaseOrder {
    static constexpr EventPolicy policy = EventPolicy::Droppable;  // a double tap makes one order
    PurchaseOrder order;
};
struct UpdatePurchaseOrder {
    PurchaseOrder order;
};
// The writes of the order's detail dialog, which words their outcome: `failedText`, where given, is
// the failure's sentence around the failure's text ("%1") in place of the machine's. `requestId`:
// the client request id of the form the write comes from, the same on each try of that form (empty:
// a new one); a server error says that the back office may have made the write, which the same
// form sent again will not make twice. `formChanged`: the form's fields were changed since these
// values were first sent, which the back office may have taken; they go again as first sent, and
// once taken the list is read again.
struct ApprovePurchaseOrder {
    QString id;
    QString failedText;
    std::optional<QString> requestId;
};
struct ReceiveItems {
    QString id;
    std::vector<ReceivedItemDto> items;
    QDateTime receivedDate;  // stamped once by the form; invalid: now
    QString failedText;
    std::optional<QString> requestId;
    bool formChanged = false;
};
struct AddPayment {
    QString id;
    Money amount;
    QDateTime paymentDate;  // stamped once by the form
    QString paymentMethod = QStringLiteral("cash");
    std::optional<QString> reference;
    QString failedText;
    std::optional<QString> requestId;
    bool formChanged = false;
};
struct CancelPurchaseOrder {
    QString id;
    std::optional<QString> reason;  // not sent: the back office's cancel takes the id alone
};
struct DeletePurchaseOrder {
    QString id;
};
// As LoadPurchaseOrders, without showing loading first.
struct RefreshPurchaseOrders {};

using PurchaseOrderEvent = std::variant<LoadPurchaseOrders, LoadPurchaseOrder, CreatePurchaseOrder,
                                        UpdatePurchaseOrder, ApprovePurchaseOrder, ReceiveItems, AddPayment,
                                        CancelPurchaseOrder, DeletePurchaseOrder, RefreshPurchaseOrders>;

// loaded: the list, and (record) the order the last write changed, where there is one; done: the
// confirmation of a write that completed (message), with the list it left.
using PurchaseOrderState = DocumentState<PurchaseOrder>;

// --- Machine --------------------------------------------------------------------------------

// The state machine behind the purchases tab: lists orders, cancels and deletes them; the order's
// detail dialog approves, receives and pays through it (and, for callers that want it, it creates
// and edits). Every write shows loading, then its outcome: loaded (the machine's list as it is when
// the server answers, the changed order in its place and as the record) then done with the write's
// confirmation, which carries that list too; any failure: failed with the write's failure sentence
// ("Failed to cancel: %1") around the failure's text, but a server error on an approval, a receipt
// or a payment says that the back office may have made it, and such a failure, or a receipt's lost
// reply, is unconfirmed: the list is read again after it (as a refresh, without loading; unread,
// the list stays as it is). A receipt or a payment from a form changed since it was first sent
// reads the list again once taken, before its confirmation. A write the offline queue took: for an
// update or a cancel, the list as it will be, then queued (with it); for an approval, a receipt or a
// payment, queued, then the list read again (as a refresh, without loading), which is the copy kept
// here with the waiting writes laid over it: the order shows its queued mark at once. Each write
// changes the list the one before left, whatever state came between. A delete queued offline counts
// as done.
class PurchaseOrderBloc : public DocumentMachine<PurchaseOrderBloc, PurchaseOrder, PurchaseOrderEvent> {
public:
    using Reload = RefreshPurchaseOrders;

    explicit PurchaseOrderBloc(std::shared_ptr<PurchaseOrderRepository> repository);

    using DocumentMachine::on;
    QCoro::Task<> on(const LoadPurchaseOrders& event, Emit emit);
    QCoro::Task<> on(const LoadPurchaseOrder& event, Emit emit);
    QCoro::Task<> on(const RefreshPurchaseOrders& event, Emit emit);

    DocumentWrite<PurchaseOrder> writeOf(const CreatePurchaseOrder& event) const;
    DocumentWrite<PurchaseOrder> writeOf(const UpdatePurchaseOrder& event) const;
    DocumentWrite<PurchaseOrder> writeOf(const ApprovePurchaseOrder& event) const;
    DocumentWrite<PurchaseOrder> writeOf(const ReceiveItems& event) const;
    DocumentWrite<PurchaseOrder> writeOf(const AddPayment& event) const;
    DocumentWrite<PurchaseOrder> writeOf(const CancelPurchaseOrder& event) const;
    DocumentWrite<PurchaseOrder> writeOf(const DeletePurchaseOrder& event) const;

private:
    std::shared_ptr<PurchaseOrderRepository> repository_;
};

}  // namespace kv
