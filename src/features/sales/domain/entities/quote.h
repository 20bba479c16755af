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
#define KV_QUOTE_FIELDS(X)                                                                             \
    X(id,             records::WholeId,            "id",              required, {})                     \
    X(quoteNumber,    records::Text,               "quote_number",    required, {})                     \
    X(customerId,     records::WholeId,            "customer_id",     optional, {})                     \
    X(customerName,   records::SharedText,         "customer_name",   optional, {})                     \
    X(quoteDate,      Date,                        "quote_date",      required, {})                     \
    X(validUntil,     Date,                        "valid_until",     required, {})                     \
    X(status,         records::Word,               "status",          required, {})                     \
    X(subtotal,       records::Amount,             "subtotal",        required, {})                     \
    X(taxAmount,      records::Amount,             "tax_amount",      required, {})                     \
    X(discountAmount, records::Amount,             "discount_amount", required, {})                     \
    X(total,          records::Amount,             "total",           required, {})                     \
    X(notes,          records::LongSharedText,     "notes",           optional, {})                     \
    X(terms,          records::LongSharedText,     "terms",           optional, {})                     \
    X(queued,         records::Kept<QueuedMark>,   "",                keptHere, {})                     \
    X(items,          records::ListOf<QuoteItem>,  "items",           required, {})
// clang-format on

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

    // Dates keep whether the server gave them with a time zone; the figures are the server's. Writes
    // of this terminal about the quote still in the offline queue are its `queued` mark (a quote made
    // offline has a temporary, negative id until the server has it); none when nothing waits.
    using Date = sales::Date;
    KV_DESCRIBED_RECORD_WITH(Quote, ::kv::record::Rules{::kv::record::Equality::KeepingZones},
                             KV_QUOTE_FIELDS)
    static constexpr records::Reading reading{"Unreadable quote", "id"};

    // A converted quote is final.
    bool canEdit() const;
    // Only a quote the customer has seen ("sent") or agreed to ("accepted"); the date plays no part.
    bool canConvert() const;
    // Past the day of `validUntil` (today's local date is later than that day, as written), whatever
    // the status: a quote stays valid through its last day.
    bool isExpired() const;
    bool isExpiredAt(const QDateTime& now) const;
};

}  // namespace kv
