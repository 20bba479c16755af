#include "features/sales/presentation/bloc/quote_bloc.h"

namespace kv {

QuoteBloc::QuoteBloc(std::shared_ptr<QuoteRepository> repository)
    : DocumentMachine(
          [repository](std::function<void(Records)> soFar) -> QCoro::Task<std::vector<Quote>> {
              QCoro::Task<FailureOr<std::vector<Quote>>> fetching = repository->getQuotes(std::move(soFar));
              FailureOr<std::vector<Quote>> quotes = co_await std::move(fetching);
              co_return std::move(quotes).orThrow();
          },
          DocumentReport::outcomeThenList),
      repository_(std::move(repository)) {}

QCoro::Task<> QuoteBloc::on(const LoadQuotes&, Emit emit) {
    QCoro::Task<> loading = load(std::move(emit));
    co_await std::move(loading);
}

DocumentWrite<Quote> QuoteBloc::writeOf(const CreateQuote& event) const {
    return {.action = DocumentAction::create,
            .call = [repository = repository_, quote = event.quote]() -> QCoro::Task<DocumentReply<Quote>> {
                QCoro::Task<FailureOr<Quote>> creating = repository->createQuote(quote);
                FailureOr<Quote> created = co_await std::move(creating);
                co_return DocumentReply<Quote>{.record = std::move(created).orThrow()};
            }};
}

DocumentWrite<Quote> QuoteBloc::writeOf(const UpdateQuote& event) const {
    return {.action = DocumentAction::update,
            .call = [repository = repository_, id = event.id,
                     quote = event.quote]() -> QCoro::Task<DocumentReply<Quote>> {
                QCoro::Task<FailureOr<Quote>> updating = repository->updateQuote(id, quote);
                FailureOr<Quote> updated = co_await std::move(updating);
                co_return DocumentReply<Quote>{.record = std::move(updated).orThrow()};
            }};
}

DocumentWrite<Quote> QuoteBloc::writeOf(const DeleteQuote& event) const {
    return {.action = DocumentAction::remove,
            .call = [repository = repository_, id = event.id]() -> QCoro::Task<DocumentReply<Quote>> {
                QCoro::Task<FailureOr<Done>> deleting = repository->deleteQuote(id);
                const Done done = (co_await std::move(deleting)).orThrow();
                co_return DocumentReply<Quote>{.queued = done.queued};
            },
            .whenDone = DocumentWrite<Quote>::Then::reload};
}

DocumentWrite<Quote> QuoteBloc::writeOf(const ConvertToInvoice& event) const {
    return {.action = DocumentAction::convert,
            .call = [repository = repository_, id = event.id]() -> QCoro::Task<DocumentReply<Quote>> {
                QCoro::Task<FailureOr<Json>> converting = repository->convertToInvoice(id);
                FailureOr<Json> invoice = co_await std::move(converting);
                co_return DocumentReply<Quote>{.reply = std::move(invoice).orThrow()};
            },
            .whenDone = DocumentWrite<Quote>::Then::reload};
}

}  // namespace kv
