#include "features/sales/presentation/bloc/quote_bloc.h"

#include "core/i18n/app_translations.h"

namespace kv {

using QuoteWrite = DocumentWrite<Quote>;

QuoteBloc::QuoteBloc(std::shared_ptr<QuoteRepository> repository)
    : DocumentMachine(
          [repository](std::function<void(Records)> soFar) {
              return valueOf(repository->getQuotes(std::move(soFar)));
          },
          DocumentReport::outcomeThenList, [repository] { return repository->lastListFromCopy(); }),
      repository_(std::move(repository)) {}

QCoro::Task<> QuoteBloc::on(const LoadQuotes&, Emit emit) {
    return load(std::move(emit));
}

// A create whose outcome is unknown says the back office may have kept the quote, and the list is
// read again at once.
QuoteWrite QuoteBloc::writeOf(const CreateQuote& event) const {
    return {
        .action = DocumentAction::create,
        .call = QuoteWrite::giving([repository = repository_, quote = event.quote] {
            return valueOf(repository->createQuote(quote));
        }),
        .unconfirmedTexts = {
            .withStatus = kv::tr("quote_create_unconfirmed"),
            //% "No clear answer came from the back office, which may have kept this quote. Save again: it will not be made twice."
            .untold = kv::tr("quote_create_unconfirmed_untold")}};
}

QuoteWrite QuoteBloc::writeOf(const UpdateQuote& event) const {
    return {.action = DocumentAction::update,
            .call = QuoteWrite::giving([repository = repository_, id = event.id, quote = event.quote] {
                return valueOf(repository->updateQuote(id, quote));
            })};
}

// A delete waiting in the offline queue is told as queued.
QuoteWrite QuoteBloc::writeOf(const DeleteQuote& event) const {
    return {.action = DocumentAction::remove,
            .call = [repository = repository_, id = event.id]() -> QCoro::Task<DocumentReply<Quote>> {
                QCoro::Task<Done> deleting = valueOf(repository->deleteQuote(id));
                const Done done = co_await std::move(deleting);
                co_return DocumentReply<Quote>{.queued = done.queued};
            },
            .whenDone = QuoteWrite::Then::reload};
}

QuoteWrite QuoteBloc::writeOf(const ConvertToInvoice& event) const {
    return {.action = DocumentAction::convert,
            .call = [repository = repository_, id = event.id]() -> QCoro::Task<DocumentReply<Quote>> {
                QCoro::Task<Json> converting = valueOf(repository->convertToInvoice(id));
                Json invoice = co_await std::move(converting);
                co_return DocumentReply<Quote>{.reply = std::move(invoice)};
            },
            .whenDone = QuoteWrite::Then::reload};
}

}  // namespace kv
