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

// One line of a quote, as the back office computed it.
struct QuoteItem {
    std::int64_t id = 0;
    std::int64_t productId = 0;
    QString productName;
    std::optional<std::int64_t> variantId;
    std::optional<QString> variantAttributes;  // the variant's description
    double quantity = 0;
    double unitPrice = 0;  // one unit, before the line's discount and tax
    QString discountType;  // "amount" or "percent"
    double discountValue = 0;
    double taxRate = 0;  // percent
    double subtotal = 0;

    // The line's total after discount and tax, in cents (see DocumentLineSums); `subtotal` plays
    // no part.
    Money lineTotal() const;

    KV_RECORD(QuoteItem, id, productId, productName, variantId, variantAttributes, quantity, unitPrice,
              discountType, discountValue, taxRate, subtotal)
};

// A quote kept by the back office. Made from the server's record and never changed afterwards.
// Dates keep whether the server gave them with a time zone; equality looks at that too.
struct Quote {
    // Status words, compared exactly.
    static constexpr const char* kDraft = "draft";
    static constexpr const char* kSent = "sent";
    static constexpr const char* kAccepted = "accepted";
    static constexpr const char* kRejected = "rejected";
    static constexpr const char* kExpired = "expired";
    static constexpr const char* kConverted = "converted";

    std::int64_t id = 0;
    QString quoteNumber;
    std::optional<std::int64_t> customerId;  // absent for a walk-in customer
    std::optional<QString> customerName;
    QDateTime quoteDate;
    QDateTime validUntil;
    QString status;
    double subtotal = 0;
    double taxAmount = 0;
    double discountAmount = 0;
    double total = 0;
    std::optional<QString> notes;
    std::optional<QString> terms;
    std::vector<QuoteItem> items;
    // Writes of this terminal about the quote still in the offline queue (a quote made offline has
    // a temporary, negative id until the server has it); none when nothing waits.
    std::optional<QueuedMark> queued;

    // A converted quote is final.
    bool canEdit() const;
    // Only a quote the customer has seen ("sent") or agreed to ("accepted"); the date plays no part.
    bool canConvert() const;
    // Past the day of `validUntil` (today's local date is later than that day, as written), whatever
    // the status: a quote stays valid through its last day.
    bool isExpired() const;
    bool isExpiredAt(const QDateTime& now) const;

    KV_RECORD_KEEPING_ZONES(Quote, id, quoteNumber, customerId, customerName, quoteDate, validUntil, status,
                            subtotal, taxAmount, discountAmount, total, notes, terms, queued, items)
};

}  // namespace kv
