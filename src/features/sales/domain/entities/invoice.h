#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/money/money.h"
#include "core/offline/queued_marks.h"
#include "core/util/record_fields.h"

namespace kv {

// One line of an invoice; the same fields and total as a quote line.
struct InvoiceItem {
    std::int64_t id = 0;
    std::int64_t productId = 0;
    QString productName;
    std::optional<std::int64_t> variantId;
    std::optional<QString> variantAttributes;
    double quantity = 0;
    double unitPrice = 0;
    QString discountType;  // "amount" or "percent"
    double discountValue = 0;
    double taxRate = 0;  // percent
    double subtotal = 0;

    // The line's total after discount and tax, in cents (see DocumentLineSums); `subtotal` plays
    // no part.
    Money lineTotal() const;

    KV_RECORD(InvoiceItem, id, productId, productName, variantId, variantAttributes, quantity, unitPrice,
              discountType, discountValue, taxRate, subtotal)
};

// A payment recorded against an invoice.
struct InvoicePayment {
    std::int64_t id = 0;
    QDateTime paymentDate;
    double amount = 0;
    QString paymentMethod;  // as sent when it was recorded: "cash", "card", "bank_transfer", "check"
    std::optional<QString> reference;
    std::optional<QString> notes;

    KV_RECORD_KEEPING_ZONES(InvoicePayment, id, paymentDate, amount, paymentMethod, reference, notes)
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

    std::int64_t id = 0;
    QString invoiceNumber;
    std::optional<std::int64_t> customerId;  // absent for a walk-in customer
    std::optional<QString> customerName;
    std::optional<std::int64_t> quoteId;  // the quote it was converted from
    QDateTime invoiceDate;
    QDateTime dueDate;
    QString status;
    double subtotal = 0;
    double taxAmount = 0;
    double discountAmount = 0;
    double total = 0;
    double amountPaid = 0;
    double balanceDue = 0;
    std::optional<QString> notes;
    std::optional<QString> terms;
    std::vector<InvoiceItem> items;
    std::vector<InvoicePayment> payments;
    // Writes of this terminal about the invoice still in the offline queue (a payment waiting there
    // is already counted in the figures and listed in `payments`, with id 0); none when nothing waits.
    std::optional<QueuedMark> queued;

    // An invoice that money was paid against stays.
    bool canDelete() const;
    // Unpaid and past the day of `dueDate` (today's local date is later than that day, as
    // written): the due day itself is not overdue.
    bool isOverdue() const;
    bool isOverdueAt(const QDateTime& now) const;

    KV_RECORD_KEEPING_ZONES(Invoice, id, invoiceNumber, customerId, customerName, quoteId, invoiceDate,
                            dueDate, status, subtotal, taxAmount, discountAmount, total, amountPaid,
                            balanceDue, notes, terms, queued, items, payments)
};

}  // namespace kv
