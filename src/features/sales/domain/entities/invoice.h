#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/money/money.h"
#include "core/offline/queued_marks.h"
#include "core/records/record.h"
#include "features/sales/domain/entities/document_kinds.h"
#include "features/sales/domain/entities/document_line.h"

namespace kv {

// clang-format off
#define KV_INVOICE_PAYMENT_FIELDS(X)                                                                   \
    X(id,            records::WholeId,        "id",             required, {})                           \
    X(paymentDate,   Date,                    "payment_date",   required, {})                           \
    X(amount,        records::Amount,         "amount",         required, {})                           \
    X(paymentMethod, records::Word,           "payment_method", required, {})                           \
    X(reference,     records::SharedText,     "reference",      optional, {})                           \
    X(notes,         records::LongSharedText, "notes",          optional, {})

#define KV_INVOICE_FIELDS(X)                                                                           \
    X(id,             records::WholeId,            "id",              required, {})                     \
    X(invoiceNumber,  records::Text,               "invoice_number",  required, {})                     \
    X(customerId,     records::WholeId,            "customer_id",     optional, {})                     \
    X(customerName,   records::SharedText,         "customer_name",   optional, {})                     \
    X(quoteId,        records::WholeId,            "quote_id",        optional, {})                     \
    X(invoiceDate,    Date,                        "invoice_date",    required, {})                     \
    X(dueDate,        Date,                        "due_date",        required, {})                     \
    X(status,         records::Word,               "status",          required, {})                     \
    X(subtotal,       records::Amount,             "subtotal",        required, {})                     \
    X(taxAmount,      records::Amount,             "tax_amount",      required, {})                     \
    X(discountAmount, records::Amount,             "discount_amount", required, {})                     \
    X(total,          records::Amount,             "total",           required, {})                     \
    X(amountPaid,     records::Amount,             "amount_paid",     required, {})                     \
    X(balanceDue,     records::Amount,             "balance_due",     required, {})                     \
    X(notes,          records::LongSharedText,     "notes",           optional, {})                     \
    X(terms,          records::LongSharedText,     "terms",           optional, {})                     \
    X(queued,         records::Kept<QueuedMark>,   "",                keptHere, {})                     \
    X(items,          records::ListOf<InvoiceItem>, "items",          required, {})                     \
    X(payments,       records::ListOf<Payment>,    "payments",        required, {})
// clang-format on

// A payment recorded against an invoice; its method as sent when it was recorded: "cash", "card",
// "bank_transfer", "check".
struct InvoicePayment {
    using Date = sales::Date;
    KV_DESCRIBED_RECORD_WITH(InvoicePayment, ::kv::record::Rules{::kv::record::Equality::KeepingZones},
                             KV_INVOICE_PAYMENT_FIELDS)
    static constexpr records::Reading reading{"Unreadable invoice payment", "id", false};
};

// An invoice kept by the back office. Made from the server's record and never changed afterwards.
// Dates keep whether the server gave them with a time zone; equality looks at that too.
struct Invoice {
    // Status words, compared exactly.
    static constexpr const char* kUnpaid = "unpaid";
    static constexpr const char* kPartial = "partial";
    static constexpr const char* kPaid = "paid";
    static constexpr const char* kOverdue = "overdue";
    static constexpr const char* kCancelled = "cancelled";

    // Dates keep whether the server gave them with a time zone; the figures are the server's. Writes
    // of this terminal about the invoice still in the offline queue are its `queued` mark (a payment
    // waiting there is already counted in the figures and listed in `payments`, with id 0); none
    // when nothing waits.
    using Date = sales::Date;
    using Payment = InvoicePayment;
    KV_DESCRIBED_RECORD_WITH(Invoice, ::kv::record::Rules{::kv::record::Equality::KeepingZones},
                             KV_INVOICE_FIELDS)
    static constexpr records::Reading reading{"Unreadable invoice", "id"};

    // An invoice that money was paid against stays.
    bool canDelete() const;
    // Unpaid and past the day of `dueDate` (today's local date is later than that day, as
    // written): the due day itself is not overdue.
    bool isOverdue() const;
    bool isOverdueAt(const QDateTime& now) const;
};

}  // namespace kv
