#include "features/sales/presentation/bloc/invoice_bloc.h"

#include "core/errors/error_helpers.h"

namespace kv {

QString InvoiceState::toString() const {
    switch (kind) {
        case Kind::Initial:
            return QStringLiteral("InvoiceState.initial()");
        case Kind::Loading:
            return QStringLiteral("InvoiceState.loading()");
        case Kind::Loaded:
            return QStringLiteral("InvoiceState.loaded(invoices: %1)").arg(invoices.size());
        case Kind::Deleted:
            return QStringLiteral("InvoiceState.deleted()");
        case Kind::PaymentRecorded:
            return QStringLiteral("InvoiceState.paymentRecorded(invoice: %1)")
                .arg(invoice ? invoice->toString() : QString());
        case Kind::Queued:
            return QStringLiteral("InvoiceState.queued(message: %1)").arg(message);
        case Kind::Error:
            return QStringLiteral("InvoiceState.error(message: %1)").arg(message);
    }
    return {};
}

InvoiceBloc::InvoiceBloc(std::shared_ptr<InvoiceRepository> repository)
    : Bloc(InvoiceState::initial()), repository_(std::move(repository)) {}

void InvoiceBloc::reload(const Emit& emit) {
    if (!emit.isDone()) add(LoadInvoices{});
}

void InvoiceBloc::publishList(const Emit& emit, SharedList<Invoice> invoices) {
    if (emit.isDone()) return;
    listed_.set(invoices);
    emit(InvoiceState::loaded(std::move(invoices)));
}

QCoro::Task<> InvoiceBloc::publishChanged(Emit emit, PublishedList<Invoice>::Change change) {
    if (!listed_.has() || emit.isDone()) co_return;
    SharedList<Invoice> changed = co_await listed_.changed(std::move(change));
    publishList(emit, std::move(changed));
}

QCoro::Task<> InvoiceBloc::on(const LoadInvoices&, Emit emit) {
    emit(InvoiceState::loading());
    const auto repository = repository_;
    // A long list shows as its pages come. (Named before the co_await: g++ 12 destroys a lambda
    // made inside the expression twice.)
    std::function<void(std::shared_ptr<const std::vector<Invoice>>)> soFar =
        [emit](std::shared_ptr<const std::vector<Invoice>> invoices) {
            if (!emit.isDone()) emit(InvoiceState::loaded(SharedList<Invoice>(std::move(invoices)), false));
        };
    auto fetching = repository->getInvoices(std::move(soFar));
    auto result = co_await fetching;
    if (result.isFailure()) {
        emit(InvoiceState::error(friendlyErrorMessage(result.failure())));
    } else {
        publishList(emit, SharedList<Invoice>(std::move(result).take()));
    }
}

QCoro::Task<> InvoiceBloc::on(const DeleteInvoice& event, Emit emit) {
    emit(InvoiceState::loading());
    const auto repository = repository_;
    const auto result = co_await repository->deleteInvoice(event.id);
    if (result.isFailure()) {
        emit(InvoiceState::error(friendlyErrorMessage(result.failure())));
        co_return;
    }
    emit(InvoiceState::deleted());
    reload(emit);
}

QCoro::Task<> InvoiceBloc::on(const RecordPayment& event, Emit emit) {
    emit(InvoiceState::loading());
    const auto repository = repository_;
    const auto result =
        co_await repository->recordPayment(event.invoiceId, event.amount, event.paymentMethod);
    if (!result.isFailure()) {
        const Invoice paid = result.value();
        emit(InvoiceState::paymentRecorded(paid));
        PublishedList<Invoice>::Change put = [paid](std::vector<Invoice>& invoices) {
            putRecord(invoices, paid, false);
        };
        co_await publishChanged(emit, std::move(put));
    } else if (result.isQueued()) {
        emit(InvoiceState::queued(friendlyErrorMessage(result.failure())));
        reload(emit);
    } else {
        emit(InvoiceState::error(friendlyErrorMessage(result.failure())));
    }
}

}  // namespace kv
