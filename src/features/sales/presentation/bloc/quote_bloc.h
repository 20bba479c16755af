#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "core/collections/document_machine.h"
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

// loaded: the server's list, or the one kept here when it cannot be reached; done: create and
// update give the quote as the server keeps it, convert the new invoice as the server sent it (reply).
using QuoteState = DocumentState<Quote>;

// --- Machine --------------------------------------------------------------------------------

// Lists, creates, edits, deletes and converts the back office's quotes through the quote
// repository. Every call publishes loading first, then its outcome, after which a machine that has
// a list shows it again with the change in it, so a screen never stays on an outcome:
// - a create or an update the server took is done, then loaded with the server's quote in its
//   place (a new one at the end);
// - a conversion or a delete is done, then reloads the list (the quote's status is the server's);
// - a write queued offline (a delete too) is queued (never silence, never an error), then reloads;
// - any other failure is failed with the failure's message, without a reload.
class QuoteBloc : public DocumentMachine<QuoteBloc, Quote, QuoteEvent> {
public:
    using Reload = LoadQuotes;

    explicit QuoteBloc(std::shared_ptr<QuoteRepository> repository);

    using DocumentMachine::on;
    QCoro::Task<> on(const LoadQuotes& event, Emit emit);

    DocumentWrite<Quote> writeOf(const CreateQuote& event) const;
    DocumentWrite<Quote> writeOf(const UpdateQuote& event) const;
    DocumentWrite<Quote> writeOf(const DeleteQuote& event) const;
    DocumentWrite<Quote> writeOf(const ConvertToInvoice& event) const;

private:
    std::shared_ptr<QuoteRepository> repository_;
};

}  // namespace kv
