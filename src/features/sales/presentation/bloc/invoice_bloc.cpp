#include "features/sales/presentation/bloc/invoice_bloc.h"

namespace kv {

InvoiceBloc::InvoiceBloc(std::shared_ptr<InvoiceRepository> repository)
    : DocumentMachine(
          [repository](std::function<void(Records)> soFar) -> QCoro::Task<std::vector<Invoice>> {
              QCoro::Task<FailureOr<std::vector<Invoice>>> fetching =
                  repository->getInvoices(std::move(soFar));
              FailureOr<std::vector<Invoice>> invoices = co_await std::move(fetching);
              co_return std::move(invoices).orThrow();
          },
          DocumentReport::outcomeThenList),
      repository_(std::move(repository)) {}

QCoro::Task<> InvoiceBloc::on(const LoadInvoices&, Emit emit) {
    QCoro::Task<> loading = load(std::move(emit));
    co_await std::move(loading);
}

DocumentWrite<Invoice> InvoiceBloc::writeOf(const DeleteInvoice& event) const {
    return {.action = DocumentAction::remove,
            // A delete queued offline counts as done.
            .call = [repository = repository_, id = event.id]() -> QCoro::Task<DocumentReply<Invoice>> {
                QCoro::Task<FailureOr<Done>> deleting = repository->deleteInvoice(id);
                FailureOr<Done> deleted = co_await std::move(deleting);
                std::move(deleted).orThrow();
                co_return DocumentReply<Invoice>{};
            },
            .whenDone = DocumentWrite<Invoice>::Then::reload};
}

DocumentWrite<Invoice> InvoiceBloc::writeOf(const RecordPayment& event) const {
    return {.action = DocumentAction::pay,
            .call = [repository = repository_, e = event]() -> QCoro::Task<DocumentReply<Invoice>> {
                QCoro::Task<FailureOr<Invoice>> paying =
                    repository->recordPayment(e.invoiceId, e.amount, e.paymentMethod);
                FailureOr<Invoice> paid = co_await std::move(paying);
                co_return DocumentReply<Invoice>{.record = std::move(paid).orThrow()};
            },
            .whenDone = DocumentWrite<Invoice>::Then::putExisting};
}

}  // namespace kv
