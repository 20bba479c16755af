#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/collections/published_list.h"
#include "core/json/json.h"
#include "core/state/bloc.h"
#include "core/util/shared_list.h"
#include "features/sales/domain/repositories/quote_repository.h"

namespace kv {

// --- Events ---------------------------------------------------------------------------------

// Loads the whole list. A newer load ends an older one still waiting: only the latest list shows.
struct LoadQuotes {
    static constexpr EventPolicy policy = EventPolicy::Restartable;
};
// Creates a quote. A second save while one is under way is dropped (a double tap makes one quote).
struct CreateQuote {
    static constexpr EventPolicy policy = EventPolicy::Droppable;
    QuoteRequest quote;
};
// Updates a quote. Updates run one after another, in the order they came.
struct UpdateQuote {
    static constexpr EventPolicy policy = EventPolicy::Sequential;
    std::int64_t id = 0;
    QuoteRequest quote;
};
// Deletes a quote; each delete runs at once and ends in its own reload.
struct DeleteQuote {
    std::int64_t id = 0;
};
// Turns a quote into an invoice.
struct ConvertToInvoice {
    std::int64_t id = 0;
};

using QuoteEvent = std::variant<LoadQuotes, CreateQuote, UpdateQuote, DeleteQuote, ConvertToInvoice>;

// --- State ----------------------------------------------------------------------------------

struct QuoteState {
    enum class Kind {
        Initial,
        Loading,    // a call is under way
        Loaded,     // quotes: the server's list, or the one kept here when it cannot be reached
        Created,    // quote: as the server made it
        Updated,    // quote: as the server keeps it
        Deleted,    // by the server; or waiting in the offline queue (message: for the orange notice)
        Converted,  // invoice: the server's reply, as it came
        Queued,     // message: the write waits in the offline queue (shown as an orange notice)
        Error,      // message: for the user
    };

    Kind kind = Kind::Initial;
    SharedList<Quote> quotes;
    // Loaded: false while the pages of a long list still come (the quotes read so far).
    bool complete = true;
    std::optional<Quote> quote;
    Json invoice;
    QString message;

    static QuoteState initial() { return {}; }
    static QuoteState loading() { return {.kind = Kind::Loading}; }
    static QuoteState loaded(SharedList<Quote> quotes, bool complete = true) {
        return {.kind = Kind::Loaded, .quotes = std::move(quotes), .complete = complete};
    }
    static QuoteState created(Quote q) { return {.kind = Kind::Created, .quote = std::move(q)}; }
    static QuoteState updated(Quote q) { return {.kind = Kind::Updated, .quote = std::move(q)}; }
    static QuoteState deleted(QString queuedMessage = {}) {
        return {.kind = Kind::Deleted, .message = std::move(queuedMessage)};
    }
    static QuoteState converted(Json invoice) {
        return {.kind = Kind::Converted, .invoice = std::move(invoice)};
    }
    static QuoteState queued(QString message) {
        return {.kind = Kind::Queued, .message = std::move(message)};
    }
    static QuoteState error(QString message) { return {.kind = Kind::Error, .message = std::move(message)}; }

    bool operator==(const QuoteState&) const = default;
    // "QuoteState.loading()", "QuoteState.error(message: ...)", "QuoteState.loaded(quotes: 3)", ...
    QString toString() const;
};

// --- Machine --------------------------------------------------------------------------------

// Lists, creates, edits, deletes and converts the back office's quotes through the quote
// repository. Every call publishes loading first, then its outcome, after which a machine that has
// a list shows it again with the change in it, so a screen never stays on an outcome:
// - a create or an update the server took gives created or updated, then loaded with the server's
//   quote in its place (a new one at the end);
// - a conversion gives converted, then reloads the list (the quote's status is the server's);
// - a delete (also one queued offline) gives deleted and reloads the list;
// - a create, update or conversion queued offline gives queued (never silence, never an error),
//   then reloads the list;
// - any other failure gives error with the failure's message, without a reload.
// Nothing is published, and no reload started, once the machine is closed.
class QuoteBloc : public Bloc<QuoteBloc, QuoteEvent, QuoteState> {
public:
    explicit QuoteBloc(std::shared_ptr<QuoteRepository> repository);

    QCoro::Task<> on(const LoadQuotes& event, Emit emit);
    QCoro::Task<> on(const CreateQuote& event, Emit emit);
    QCoro::Task<> on(const UpdateQuote& event, Emit emit);
    QCoro::Task<> on(const DeleteQuote& event, Emit emit);
    QCoro::Task<> on(const ConvertToInvoice& event, Emit emit);

private:
    // The outcome of a write that gives a quote.
    QCoro::Task<> settle(FailureOr<Quote> result, QuoteState (*saved)(Quote), Emit emit);
    void reload(const Emit& emit);
    // Publishes `quotes` as the machine's list.
    void publishList(const Emit& emit, SharedList<Quote> quotes);
    // Publishes the list last published with `change` made to it (made again off the window's
    // thread when long; a list published meanwhile takes the change instead).
    QCoro::Task<> publishChanged(Emit emit, PublishedList<Quote>::Change change);

    std::shared_ptr<QuoteRepository> repository_;
    PublishedList<Quote> listed_;
};

}  // namespace kv
