#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/collections/published_list.h"
#include "core/state/bloc.h"
#include "core/util/shared_list.h"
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
};

using InvoiceEvent = std::variant<LoadInvoices, DeleteInvoice, RecordPayment>;

// --- State ----------------------------------------------------------------------------------

struct InvoiceState {
    enum class Kind {
        Initial,
        Loading,          // a call is under way
        Loaded,           // invoices: the server's list, or the one kept here when it cannot be reached
        Deleted,          // by the server, or waiting in the offline queue
        PaymentRecorded,  // invoice: as the server keeps it after the payment
        Queued,           // message: the payment waits in the offline queue (an orange notice)
        Error,            // message: for the user
    };

    Kind kind = Kind::Initial;
    SharedList<Invoice> invoices;
    // Loaded: false while the pages of a long list still come (the invoices read so far).
    bool complete = true;
    std::optional<Invoice> invoice;
    QString message;

    static InvoiceState initial() { return {}; }
    static InvoiceState loading() { return {.kind = Kind::Loading}; }
    static InvoiceState loaded(SharedList<Invoice> invoices, bool complete = true) {
        return {.kind = Kind::Loaded, .invoices = std::move(invoices), .complete = complete};
    }
    static InvoiceState deleted() { return {.kind = Kind::Deleted}; }
    static InvoiceState paymentRecorded(Invoice v) {
        return {.kind = Kind::PaymentRecorded, .invoice = std::move(v)};
    }
    static InvoiceState queued(QString message) {
        return {.kind = Kind::Queued, .message = std::move(message)};
    }
    static InvoiceState error(QString message) {
        return {.kind = Kind::Error, .message = std::move(message)};
    }

    bool operator==(const InvoiceState&) const = default;
    // "InvoiceState.loading()", "InvoiceState.error(message: ...)", "InvoiceState.loaded(invoices: 3)", ...
    QString toString() const;
};

// --- Machine --------------------------------------------------------------------------------

// Lists and deletes the back office's invoices and records payments against them, through the
// invoice repository. Every call publishes loading first, then its outcome: a payment the server
// took gives paymentRecorded, then loaded with the server's invoice in its place (when the machine
// has a list), so a screen never stays on the outcome; a delete (also one queued offline) gives
// deleted and reloads; a payment queued offline gives queued, then reloads; any other failure gives
// error, without a reload. Nothing is published, and no reload started, once the machine is closed.
class InvoiceBloc : public Bloc<InvoiceBloc, InvoiceEvent, InvoiceState> {
public:
    explicit InvoiceBloc(std::shared_ptr<InvoiceRepository> repository);

    QCoro::Task<> on(const LoadInvoices& event, Emit emit);
    QCoro::Task<> on(const DeleteInvoice& event, Emit emit);
    QCoro::Task<> on(const RecordPayment& event, Emit emit);

private:
    void reload(const Emit& emit);
    // Publishes `invoices` as the machine's list.
    void publishList(const Emit& emit, SharedList<Invoice> invoices);
    // Publishes the list last published with `change` made to it (made again off the window's
    // thread when long; a list published meanwhile takes the change instead).
    QCoro::Task<> publishChanged(Emit emit, PublishedList<Invoice>::Change change);

    std::shared_ptr<InvoiceRepository> repository_;
    PublishedList<Invoice> listed_;
};

}  // namespace kv
