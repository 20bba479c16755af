#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/json/json.h"
#include "features/sales/domain/entities/quote.h"
#include "features/sales/domain/entities/quote_item_input.h"
#include "features/sales/domain/failure_or.h"

namespace kv {

// What a quote create or update asks for. Absent values are sent as such: an update without a
// customer, notes or terms clears them.
struct QuoteRequest {
    std::optional<std::int64_t> customerId;
    QDateTime quoteDate;
    QDateTime validUntil;
    QString status;  // updates only: "draft", "sent", "accepted", ...
    std::optional<QString> notes;
    std::optional<QString> terms;
    std::vector<QuoteItemInput> items;
    // The customer's name, shown on the quote while it waits in the offline queue; never sent.
    std::optional<QString> customerName;
    // The client request id of a create, made once per form: saving the same form again (after a
    // failure whose outcome is unknown, such as a 500) sends the same id, so the back office makes
    // the quote once. Empty: a new id for each call.
    std::optional<QString> requestId;

    bool operator==(const QuoteRequest&) const = default;
};

// The back office's quotes. Every operation gives a value or a failure, never throws:
// - ServerFailure: the server refused or answered what cannot be used (nothing queued, nothing kept);
// - NetworkFailure: the server cannot be reached and no list kept here can serve;
// - OfflineQueuedFailure: the server cannot be reached and the write waits in the offline queue.
// A delete made while the server cannot be reached is queued and counts as done.
class QuoteRepository {
public:
    virtual ~QuoteRepository() = default;

    // The server's list, kept here for when it cannot be reached; then the list kept last time.
    // The whole list; `soFar` hears the quotes read so far while a long list comes page by page.
    virtual QCoro::Task<FailureOr<std::vector<Quote>>> getQuotes(
        std::function<void(std::shared_ptr<const std::vector<Quote>>)> soFar = {}) = 0;
    // Whether the list given last is the one kept on this terminal (or only the quotes made here),
    // read while the back office could not be reached.
    virtual bool lastListFromCopy() const { return false; }
    virtual QCoro::Task<FailureOr<Quote>> createQuote(QuoteRequest request) = 0;
    virtual QCoro::Task<FailureOr<Quote>> updateQuote(std::int64_t id, QuoteRequest request) = 0;
    virtual QCoro::Task<FailureOr<Done>> deleteQuote(std::int64_t id) = 0;
    // The new invoice as the server sent it.
    virtual QCoro::Task<FailureOr<Json>> convertToInvoice(std::int64_t id) = 0;
};

}  // namespace kv
