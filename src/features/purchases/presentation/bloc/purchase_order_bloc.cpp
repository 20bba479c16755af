#include "features/purchases/presentation/bloc/purchase_order_bloc.h"

#include <algorithm>

#include "core/i18n/app_translations.h"

namespace kv {
namespace {

using Write = DocumentWrite<PurchaseOrder>;

// The failure's sentence a write event gives, or the machine's own.
QString failedTextOr(const QString& given, const QString& own) {
    return given.isEmpty() ? own : given;
}

std::optional<PurchaseOrder> findOrder(const std::vector<PurchaseOrder>& orders, const QString& id) {
    const auto it = std::find_if(orders.begin(), orders.end(), [&](const auto& o) { return o.id == id; });
    return it == orders.end() ? std::nullopt : std::optional<PurchaseOrder>(*it);
}

}  // namespace

PurchaseOrderBloc::PurchaseOrderBloc(std::shared_ptr<PurchaseOrderRepository> repository)
    : DocumentMachine(
          [repository](std::function<void(Records)> soFar) -> QCoro::Task<std::vector<PurchaseOrder>> {
              return repository->getPurchaseOrders(std::move(soFar));
          },
          DocumentReport::listThenOutcome, [repository] { return repository->lastListFromCopy(); }),
      repository_(std::move(repository)) {}

QCoro::Task<> PurchaseOrderBloc::on(const LoadPurchaseOrders&, Emit emit) {
    return load(std::move(emit));
}

// As a load, without showing loading first.
QCoro::Task<> PurchaseOrderBloc::on(const RefreshPurchaseOrders&, Emit emit) {
    return load(std::move(emit), {.showLoading = false});
}

// The list, with the order of that id as its record; not showing loading, nor the pages as they come.
QCoro::Task<> PurchaseOrderBloc::on(const LoadPurchaseOrder& event, Emit emit) {
    //% "Purchase order not found"
    LoadWay way{
        .showLoading = false,
        .pagesSoFar = false,
        .select = [id = event.id](const std::vector<PurchaseOrder>& orders) { return findOrder(orders, id); },
        .notFound = kv::tr("po_not_found")};
    return load(std::move(emit), std::move(way));
}

Write PurchaseOrderBloc::writeOf(const CreatePurchaseOrder& event) const {
    //% "Failed to create: %1"
    return {.action = DocumentAction::create,
            .call = Write::giving([repository = repository_, order = event.order] {
                return repository->createPurchaseOrder(order);
            }),
            .whenQueued = Write::Then::keep,
            .doneText = kv::tr("snack_po_created"),
            .failedText = kv::tr("po_create_failed")};
}

Write PurchaseOrderBloc::writeOf(const UpdatePurchaseOrder& event) const {
    //% "Failed to update: %1"
    return {.action = DocumentAction::update,
            .call = Write::giving([repository = repository_, order = event.order] {
                return repository->updatePurchaseOrder(order);
            }),
            .whenQueued = Write::Then::put,
            .meanwhile = event.order,
            .doneText = kv::tr("snack_po_updated"),
            .failedText = kv::tr("po_update_failed")};
}

Write PurchaseOrderBloc::writeOf(const ApprovePurchaseOrder& event) const {
    //% "Failed to approve: %1"
    return {
        .action = DocumentAction::approve,
        .call = Write::giving([repository = repository_, id = event.id, requestId = event.requestId] {
            return repository->approvePurchaseOrder(id, requestId);
        }),
        .whenQueued = Write::Then::reload,
        .doneText = kv::tr("po_approved"),
        .failedText = failedTextOr(event.failedText, kv::tr("po_approve_failed_notice")),
        .unconfirmedTexts = {
            //% "The back office had a problem (status %1) and may have approved this order. Approve it again: it will not be done twice."
            .withStatus = kv::tr("po_approve_unconfirmed"),
            //% "No clear answer came from the back office, which may have approved this order. Approve it again: it will not be done twice."
            .untold = kv::tr("po_approve_unconfirmed_untold")}};
}

Write PurchaseOrderBloc::writeOf(const ReceiveItems& event) const {
    return {
        .action = DocumentAction::receive,
        .call = Write::giving([repository = repository_, e = event] {
            return repository->receivePurchaseItems(e.id, e.items, e.requestId, e.receivedDate);
        }),
        .whenDone = event.formChanged ? Write::Then::readAgain : Write::Then::put,
        .whenQueued = Write::Then::reload,
        //% "Items received"
        .doneText = kv::tr("po_items_received"),
        //% "Failed to receive items: %1"
        .failedText = failedTextOr(event.failedText, kv::tr("po_receive_items_failed")),
        .unconfirmedTexts = {
            //% "The back office had a problem (status %1) and may have counted these goods. Receive them again: they will not be counted twice."
            .withStatus = kv::tr("po_receive_unconfirmed"),
            //% "No clear answer came from the back office, which may have counted these goods. Receive them again: they will not be counted twice."
            .untold = kv::tr("po_receive_unconfirmed_untold")}};
}

Write PurchaseOrderBloc::writeOf(const AddPayment& event) const {
    //% "Failed to add payment: %1"
    return {
        .action = DocumentAction::pay,
        .call = Write::giving([repository = repository_, e = event] {
            return repository->addPayment(e.id, e.amount, e.paymentDate, e.paymentMethod, e.reference,
                                          e.requestId);
        }),
        .whenDone = event.formChanged ? Write::Then::readAgain : Write::Then::put,
        .whenQueued = Write::Then::reload,
        .doneText = kv::tr("po_payment_added"),
        .failedText = failedTextOr(event.failedText, kv::tr("po_add_payment_failed")),
        .unconfirmedTexts = {
            //% "The back office had a problem (status %1) and may have taken this payment. Record it again: it will not be taken twice."
            .withStatus = kv::tr("po_payment_unconfirmed"),
            //% "No clear answer came from the back office, which may have taken this payment. Record it again: it will not be taken twice."
            .untold = kv::tr("po_payment_unconfirmed_untold")}};
}

Write PurchaseOrderBloc::writeOf(const CancelPurchaseOrder& event) const {
    // Queued offline, the order shows cancelled until the cancel is sent.
    std::optional<PurchaseOrder> cancelled = findOrder(records(), event.id);
    if (cancelled) cancelled->status = QString::fromLatin1(PurchaseOrder::kCancelled);
    return {.action = DocumentAction::cancel,
            .call = Write::giving(
                [repository = repository_, id = event.id] { return repository->cancelPurchaseOrder(id); }),
            .whenQueued = Write::Then::put,
            .meanwhile = std::move(cancelled),
            //% "Purchase order cancelled"
            .doneText = kv::tr("po_cancelled"),
            //% "Failed to cancel: %1"
            .failedText = kv::tr("po_cancel_failed")};
}

Write PurchaseOrderBloc::writeOf(const DeletePurchaseOrder& event) const {
    return {.action = DocumentAction::remove,
            .call = Write::givingNothing(
                [repository = repository_, id = event.id] { return repository->deletePurchaseOrder(id); }),
            .whenDone = Write::Then::change,
            .change = [id = event.id](std::vector<PurchaseOrder>& orders) { removeRecord(orders, id); },
            //% "Purchase order deleted"
            .doneText = kv::tr("po_deleted"),
            //% "Failed to delete: %1"
            .failedText = kv::tr("po_delete_failed")};
}

}  // namespace kv
