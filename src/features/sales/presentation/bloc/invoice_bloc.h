#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include "core/collections/document_machine.h"
#include "features/sales/domain/repositories/invoice_repository.h"

namespace kv {

// --- Events ---------------------------------------------------------------------------------

// Loads the whole list. A newer load ends an older one still waiting: only the latest list shows.
struct LoadInvoices {
    static constexpr EventPolicy policy = EventPolicy::Restartable;
};
// Deletes an invoice; each delete runs at once and ends in its own reload.
struct DeleteInvoice {
    std::int64_t id = 0;
};
// Records a payment. Payments run one after another, in the order they came, so a second payment
// on an invoice is judged by the server against the balance the first one left.
struct RecordPayment {
    static constexpr EventPolicy policy = EventPolicy::Sequential;
    std::int64_t invoiceId = 0;
    double amount = 0;
    QString paymentMethod;  // "cash", "card", "bank_transfer", "check"
    // The payment form's client request id, the same on each try of that form; empty: a new one.
    std::optional<QString> requestId;
    // The form's fields were changed since this payment was first sent, which the back office may
    // have taken: it goes again as first sent, and once taken the list is read again.
    bool formChanged = false;
};

using InvoiceEvent = std::variant<LoadInvoices, DeleteInvoice, RecordPayment>;

// loaded: the server's list, or the one kept here when it cannot be reached; a payment done: the
// invoice as the server keeps it after the payment.
using InvoiceState = DocumentState<Invoice>;

// --- Machine --------------------------------------------------------------------------------

// Lists and deletes the back office's invoices and records payments against them, through the
// invoice repository. Every call publishes loading first, then its outcome: a payment the server
// took is done, then loaded with the server's invoice in its place (when the machine has a list),
// so a screen never stays on the outcome (the list read again instead for a payment whose form was
// changed since it was first sent); a delete (also one queued offline) is done and reloads; a
// payment queued offline is queued, then reloads; a payment the back office answered with a server
// error is failed, unconfirmed (it may have been taken), and the list is read again without
// loading; any other failure is failed, without a reload.
class InvoiceBloc : public DocumentMachine<InvoiceBloc, Invoice, InvoiceEvent> {
public:
    using Reload = LoadInvoices;

    explicit InvoiceBloc(std::shared_ptr<InvoiceRepository> repository);

    using DocumentMachine::on;
    QCoro::Task<> on(const LoadInvoices& event, Emit emit);

    DocumentWrite<Invoice> writeOf(const DeleteInvoice& event) const;
    DocumentWrite<Invoice> writeOf(const RecordPayment& event) const;

private:
    std::shared_ptr<InvoiceRepository> repository_;
};

}  // namespace kv
