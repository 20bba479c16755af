#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/collections/published_list.h"
#include "core/money/money.h"
#include "core/state/bloc.h"
#include "core/util/shared_list.h"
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
struct ApprovePurchaseOrder {
    QString id;
};
struct ReceiveItems {
    QString id;
    std::vector<ReceivedItemDto> items;
};
struct AddPayment {
    QString id;
    Money amount;
    QDateTime paymentDate;
    QString paymentMethod = QStringLiteral("cash");
    std::optional<QString> reference;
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

// --- State ----------------------------------------------------------------------------------

struct PurchaseOrderState {
    enum class Kind {
        Initial,
        Loading,  // a repository call is under way
        Loaded,   // orders, and selectedOrder: the order the last action changed, where there is one
        Error,    // message: for the user
        Success,  // message: the confirmation of an action that completed
        Queued,   // message: the write waits in the offline queue (an orange notice, not an error)
    };

    Kind kind = Kind::Initial;
    SharedList<PurchaseOrder> orders;
    std::optional<PurchaseOrder> selectedOrder;
    QString message;
    // Loaded: false while the pages of a long list still come (the orders read so far).
    bool complete = true;

    static PurchaseOrderState initial() { return {}; }
    static PurchaseOrderState loading() { return {.kind = Kind::Loading}; }
    static PurchaseOrderState loaded(SharedList<PurchaseOrder> orders,
                                     std::optional<PurchaseOrder> selected = std::nullopt) {
        return {.kind = Kind::Loaded, .orders = std::move(orders), .selectedOrder = std::move(selected)};
    }
    // The orders read so far of a long list whose pages still come.
    static PurchaseOrderState loadedSoFar(SharedList<PurchaseOrder> orders) {
        return {.kind = Kind::Loaded, .orders = std::move(orders), .complete = false};
    }
    static PurchaseOrderState error(QString message) {
        return {.kind = Kind::Error, .message = std::move(message)};
    }
    // The confirmation of an action carries the list it left, as it stays current until the next
    // event.
    static PurchaseOrderState success(QString message, SharedList<PurchaseOrder> orders = {}) {
        return {.kind = Kind::Success, .orders = std::move(orders), .message = std::move(message)};
    }
    static PurchaseOrderState queued(QString message, SharedList<PurchaseOrder> orders = {}) {
        return {.kind = Kind::Queued, .orders = std::move(orders), .message = std::move(message)};
    }

    bool operator==(const PurchaseOrderState&) const = default;
    // "PurchaseOrderState.loaded(orders: 3)", "PurchaseOrderState.error(message: ...)", ...
    QString toString() const;
};

// --- Machine --------------------------------------------------------------------------------

// The state machine behind the purchases tab: lists orders, cancels and deletes them (and, for
// callers that want it, creates, edits, approves, receives and pays). Every action shows loading,
// then its outcome: loaded (the machine's list as it is when the server answers, the changed order in
// its place and selected) then success, which carries that list too; a write the offline queue took:
// the list as it will be, then queued (with it); any failure: error with the action's failure
// sentence ("Failed to cancel: %1") around the failure's text. Each action changes the list the one before left,
// whatever state came between. A delete queued offline counts as done. Nothing is published once the
// machine is closed.
class PurchaseOrderBloc : public Bloc<PurchaseOrderBloc, PurchaseOrderEvent, PurchaseOrderState> {
public:
    explicit PurchaseOrderBloc(std::shared_ptr<PurchaseOrderRepository> repository);

    QCoro::Task<> on(const LoadPurchaseOrders& event, Emit emit);
    QCoro::Task<> on(const LoadPurchaseOrder& event, Emit emit);
    QCoro::Task<> on(const CreatePurchaseOrder& event, Emit emit);
    QCoro::Task<> on(const UpdatePurchaseOrder& event, Emit emit);
    QCoro::Task<> on(const ApprovePurchaseOrder& event, Emit emit);
    QCoro::Task<> on(const ReceiveItems& event, Emit emit);
    QCoro::Task<> on(const AddPayment& event, Emit emit);
    QCoro::Task<> on(const CancelPurchaseOrder& event, Emit emit);
    QCoro::Task<> on(const DeletePurchaseOrder& event, Emit emit);
    QCoro::Task<> on(const RefreshPurchaseOrders& event, Emit emit);

private:
    SharedList<PurchaseOrder> currentOrders() const;
    // Publishes `orders` as the machine's list.
    void publishList(const Emit& emit, SharedList<PurchaseOrder> orders,
                     std::optional<PurchaseOrder> selected);
    // Publishes the list last published with `change` made to it (made again off the window's
    // thread when long; a list published meanwhile takes the change instead).
    QCoro::Task<> publishChanged(Emit emit, PublishedList<PurchaseOrder>::Change change,
                                 std::optional<PurchaseOrder> selected);
    QCoro::Task<> load(Emit emit, bool showLoading, std::optional<QString> select);
    // Runs one write that gives an order and publishes its outcome; `whileQueued` is the order as
    // it will be once a queued write is sent (nothing: the list stays as it is).
    using Write = std::function<QCoro::Task<PurchaseOrder>()>;
    QCoro::Task<> change(Emit emit, Write write, QString failed, QString done,
                         std::optional<PurchaseOrder> whileQueued);

    std::shared_ptr<PurchaseOrderRepository> repository_;
    PublishedList<PurchaseOrder> listed_;
};

}  // namespace kv
