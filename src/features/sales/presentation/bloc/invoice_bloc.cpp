#include "features/sales/presentation/bloc/invoice_bloc.h"

#include "core/i18n/app_translations.h"

namespace kv {

using InvoiceWrite = DocumentWrite<Invoice>;

InvoiceBloc::InvoiceBloc(std::shared_ptr<InvoiceRepository> repository)
    : DocumentMachine(
          [repository](std::function<void(Records)> soFar) {
              return valueOf(repository->getInvoices(std::move(soFar)));
          },
          DocumentReport::outcomeThenList, [repository] { return repository->lastListFromCopy(); }),
      repository_(std::move(repository)) {}

QCoro::Task<> InvoiceBloc::on(const LoadInvoices&, Emit emit) {
    return load(std::move(emit));
}

// A delete waiting in the offline queue counts as done.
InvoiceWrite InvoiceBloc::writeOf(const DeleteInvoice& event) const {
    return {.action = DocumentAction::remove,
            .call = InvoiceWrite::givingNothing(
                [repository = repository_, id = event.id] { return valueOf(repository->deleteInvoice(id)); }),
            .whenDone = InvoiceWrite::Then::reload};
}

InvoiceWrite InvoiceBloc::writeOf(const RecordPayment& event) const {
    return {
        .action = DocumentAction::pay,
        .call = InvoiceWrite::giving([repository = repository_, e = event] {
            return valueOf(repository->recordPayment(e.invoiceId, e.amount, e.paymentMethod, e.requestId));
        }),
        .whenDone = event.formChanged ? InvoiceWrite::Then::readAgain : InvoiceWrite::Then::putExisting,
        .unconfirmedTexts = {
            .withStatus = kv::tr("invoice_payment_unconfirmed"),
            //% "No clear answer came from the back office, which may have taken this payment. Record it again: it will not be taken twice."
            .untold = kv::tr("invoice_payment_unconfirmed_untold")}};
}

}  // namespace kv
