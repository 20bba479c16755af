#include "features/purchases/presentation/bloc/purchase_order_bloc.h"

#include <algorithm>

#include "core/errors/error_helpers.h"
#include "core/errors/failure.h"
#include "core/i18n/app_translations.h"

namespace kv {
namespace {

QString textOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return friendlyErrorMessage(e);
    } catch (...) {
        return friendlyErrorMessage(std::current_exception());
    }
}

bool isQueued(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Failure& f) {
        return f.kind() == ErrorKind::OfflineQueued;
    } catch (...) {
        return false;
    }
}

std::optional<PurchaseOrder> findOrder(const std::vector<PurchaseOrder>& orders, const QString& id) {
    const auto it = std::find_if(orders.begin(), orders.end(), [&](const auto& o) { return o.id == id; });
    return it == orders.end() ? std::nullopt : std::optional<PurchaseOrder>(*it);
}

}  // namespace

QString PurchaseOrderState::toString() const {
    switch (kind) {
        case Kind::Initial:
            return QStringLiteral("PurchaseOrderState.initial()");
        case Kind::Loading:
            return QStringLiteral("PurchaseOrderState.loading()");
        case Kind::Loaded:
            return QStringLiteral("PurchaseOrderState.loaded(orders: %1, selectedOrder: %2)")
                .arg(orders.size())
                .arg(selectedOrder ? selectedOrder->id : QStringLiteral("null"));
        case Kind::Error:
            return QStringLiteral("PurchaseOrderState.error(message: %1)").arg(message);
        case Kind::Success:
            return QStringLiteral("PurchaseOrderState.success(message: %1)").arg(message);
        case Kind::Queued:
            return QStringLiteral("PurchaseOrderState.queued(message: %1)").arg(message);
    }
    return {};
}

PurchaseOrderBloc::PurchaseOrderBloc(std::shared_ptr<PurchaseOrderRepository> repository)
    : Bloc(PurchaseOrderState::initial()), repository_(std::move(repository)) {}

SharedList<PurchaseOrder> PurchaseOrderBloc::currentOrders() const {
    return listed_.get();
}

void PurchaseOrderBloc::publishList(const Emit& emit, SharedList<PurchaseOrder> orders,
                                    std::optional<PurchaseOrder> selected) {
    if (emit.isDone()) return;
    listed_.set(orders);
    emit(PurchaseOrderState::loaded(std::move(orders), std::move(selected)));
}

QCoro::Task<> PurchaseOrderBloc::publishChanged(Emit emit, PublishedList<PurchaseOrder>::Change change,
                                                std::optional<PurchaseOrder> selected) {
    SharedList<PurchaseOrder> changed = co_await listed_.changed(std::move(change));
    publishList(emit, std::move(changed), std::move(selected));
}

QCoro::Task<> PurchaseOrderBloc::load(Emit emit, bool showLoading, std::optional<QString> select) {
    if (showLoading) emit(PurchaseOrderState::loading());
    const auto repository = repository_;
    std::exception_ptr error;
    try {
        // A long list shows as its pages come (not while an order is looked for in it).
        std::function<void(std::shared_ptr<const std::vector<PurchaseOrder>>)> soFar;
        if (!select) {
            soFar = [emit](std::shared_ptr<const std::vector<PurchaseOrder>> orders) {
                if (!emit.isDone())
                    emit(PurchaseOrderState::loadedSoFar(SharedList<PurchaseOrder>(std::move(orders))));
            };
        }
        QCoro::Task<std::vector<PurchaseOrder>> call = repository->getPurchaseOrders(std::move(soFar));
        std::vector<PurchaseOrder> orders = co_await std::move(call);
        std::optional<PurchaseOrder> selected;
        if (select) {
            selected = findOrder(orders, *select);
            if (!selected) {
                //% "Purchase order not found"
                emit(PurchaseOrderState::error(kv::tr("po_not_found")));
                co_return;
            }
        }
        publishList(emit, std::move(orders), std::move(selected));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    emit(PurchaseOrderState::error(textOf(error)));
}

QCoro::Task<> PurchaseOrderBloc::change(Emit emit, Write write, QString failed, QString done,
                                        std::optional<PurchaseOrder> whileQueued) {
    emit(PurchaseOrderState::loading());
    std::exception_ptr error;
    try {
        QCoro::Task<PurchaseOrder> call = write();
        const PurchaseOrder order = co_await std::move(call);
        PublishedList<PurchaseOrder>::Change put = [order](std::vector<PurchaseOrder>& orders) {
            putRecord(orders, order);
        };
        co_await publishChanged(emit, std::move(put), order);
        emit(PurchaseOrderState::success(done, currentOrders()));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (isQueued(error)) {
        if (whileQueued) {
            const PurchaseOrder order = *whileQueued;
            PublishedList<PurchaseOrder>::Change put = [order](std::vector<PurchaseOrder>& orders) {
                putRecord(orders, order);
            };
            co_await publishChanged(emit, std::move(put), order);
        } else {
            publishList(emit, currentOrders(), std::nullopt);
        }
        emit(PurchaseOrderState::queued(textOf(error), currentOrders()));
        co_return;
    }
    emit(PurchaseOrderState::error(failed.arg(textOf(error))));
}

// The handlers keep what they pass to change() in their own variables: no temporaries live across
// the wait.
QCoro::Task<> PurchaseOrderBloc::on(const LoadPurchaseOrders&, Emit emit) {
    co_await load(emit, true, std::nullopt);
}

QCoro::Task<> PurchaseOrderBloc::on(const RefreshPurchaseOrders&, Emit emit) {
    co_await load(emit, false, std::nullopt);
}

QCoro::Task<> PurchaseOrderBloc::on(const LoadPurchaseOrder& event, Emit emit) {
    const std::optional<QString> id = event.id;
    co_await load(emit, false, id);
}

QCoro::Task<> PurchaseOrderBloc::on(const CreatePurchaseOrder& event, Emit emit) {
    const auto repository = repository_;
    const Write write = [repository, order = event.order] { return repository->createPurchaseOrder(order); };
    //% "Failed to create: %1"
    const QString failed = kv::tr("po_create_failed"), done = kv::tr("snack_po_created");
    co_await change(emit, write, failed, done, std::nullopt);
}

QCoro::Task<> PurchaseOrderBloc::on(const UpdatePurchaseOrder& event, Emit emit) {
    const auto repository = repository_;
    const Write write = [repository, order = event.order] { return repository->updatePurchaseOrder(order); };
    //% "Failed to update: %1"
    const QString failed = kv::tr("po_update_failed"), done = kv::tr("snack_po_updated");
    const std::optional<PurchaseOrder> whileQueued = event.order;
    co_await change(emit, write, failed, done, whileQueued);
}

QCoro::Task<> PurchaseOrderBloc::on(const ApprovePurchaseOrder& event, Emit emit) {
    const auto repository = repository_;
    const Write write = [repository, id = event.id] { return repository->approvePurchaseOrder(id); };
    //% "Failed to approve: %1"
    const QString failed = kv::tr("po_approve_failed_notice"), done = kv::tr("po_approved");
    co_await change(emit, write, failed, done, std::nullopt);
}

QCoro::Task<> PurchaseOrderBloc::on(const ReceiveItems& event, Emit emit) {
    const auto repository = repository_;
    const Write write = [repository, id = event.id, items = event.items] {
        return repository->receivePurchaseItems(id, items);
    };
    //% "Failed to receive items: %1"
    const QString failed = kv::tr("po_receive_items_failed"),
                  //% "Items received"
        done = kv::tr("po_items_received");
    co_await change(emit, write, failed, done, std::nullopt);
}

QCoro::Task<> PurchaseOrderBloc::on(const AddPayment& event, Emit emit) {
    const auto repository = repository_;
    const Write write = [repository, e = event] {
        return repository->addPayment(e.id, e.amount, e.paymentDate, e.paymentMethod, e.reference);
    };
    //% "Failed to add payment: %1"
    const QString failed = kv::tr("po_add_payment_failed"), done = kv::tr("po_payment_added");
    co_await change(emit, write, failed, done, std::nullopt);
}

QCoro::Task<> PurchaseOrderBloc::on(const CancelPurchaseOrder& event, Emit emit) {
    // Queued offline, the order shows cancelled until the cancel is sent.
    std::optional<PurchaseOrder> whileQueued = findOrder(currentOrders(), event.id);
    if (whileQueued) whileQueued->status = QString::fromLatin1(PurchaseOrder::kCancelled);
    const auto repository = repository_;
    const Write write = [repository, id = event.id] { return repository->cancelPurchaseOrder(id); };
    //% "Failed to cancel: %1"
    const QString failed = kv::tr("po_cancel_failed"),
                  //% "Purchase order cancelled"
        done = kv::tr("po_cancelled");
    co_await change(emit, write, failed, done, whileQueued);
}

QCoro::Task<> PurchaseOrderBloc::on(const DeletePurchaseOrder& event, Emit emit) {
    const QString id = event.id;  // the event does not outlive the first wait
    emit(PurchaseOrderState::loading());
    const auto repository = repository_;
    std::exception_ptr error;
    try {
        co_await repository->deletePurchaseOrder(id);
        PublishedList<PurchaseOrder>::Change remove = [id](std::vector<PurchaseOrder>& orders) {
            removeRecord(orders, id);
        };
        co_await publishChanged(emit, std::move(remove), std::nullopt);
        //% "Purchase order deleted"
        emit(PurchaseOrderState::success(kv::tr("po_deleted"), currentOrders()));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    //% "Failed to delete: %1"
    emit(PurchaseOrderState::error(kv::tr("po_delete_failed").arg(textOf(error))));
}

}  // namespace kv
