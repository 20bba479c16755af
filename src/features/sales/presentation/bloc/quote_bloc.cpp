#include "features/sales/presentation/bloc/quote_bloc.h"

#include <algorithm>

#include "core/errors/error_helpers.h"

namespace kv {

QString QuoteState::toString() const {
    switch (kind) {
        case Kind::Initial:
            return QStringLiteral("QuoteState.initial()");
        case Kind::Loading:
            return QStringLiteral("QuoteState.loading()");
        case Kind::Loaded:
            return QStringLiteral("QuoteState.loaded(quotes: %1)").arg(quotes.size());
        case Kind::Created:
            return QStringLiteral("QuoteState.created(quote: %1)").arg(quote ? quote->toString() : QString());
        case Kind::Updated:
            return QStringLiteral("QuoteState.updated(quote: %1)").arg(quote ? quote->toString() : QString());
        case Kind::Deleted:
            return message.isEmpty() ? QStringLiteral("QuoteState.deleted()")
                                     : QStringLiteral("QuoteState.deleted(message: %1)").arg(message);
        case Kind::Converted:
            return QStringLiteral("QuoteState.converted(invoice: %1)")
                .arg(QString::fromStdString(invoice.dump()));
        case Kind::Queued:
            return QStringLiteral("QuoteState.queued(message: %1)").arg(message);
        case Kind::Error:
            return QStringLiteral("QuoteState.error(message: %1)").arg(message);
    }
    return {};
}

QuoteBloc::QuoteBloc(std::shared_ptr<QuoteRepository> repository)
    : Bloc(QuoteState::initial()), repository_(std::move(repository)) {}

void QuoteBloc::reload(const Emit& emit) {
    if (!emit.isDone()) add(LoadQuotes{});
}

void QuoteBloc::publishList(const Emit& emit, SharedList<Quote> quotes) {
    if (emit.isDone()) return;
    listed_.set(quotes);
    emit(QuoteState::loaded(std::move(quotes)));
}

QCoro::Task<> QuoteBloc::publishChanged(Emit emit, PublishedList<Quote>::Change change) {
    if (!listed_.has() || emit.isDone()) co_return;
    SharedList<Quote> changed = co_await listed_.changed(std::move(change));
    publishList(emit, std::move(changed));
}

QCoro::Task<> QuoteBloc::settle(FailureOr<Quote> result, QuoteState (*saved)(Quote), Emit emit) {
    if (!result.isFailure()) {
        const Quote quote = result.value();
        emit(saved(quote));
        PublishedList<Quote>::Change put = [quote](std::vector<Quote>& quotes) { putRecord(quotes, quote); };
        co_await publishChanged(emit, std::move(put));
    } else if (result.isQueued()) {
        emit(QuoteState::queued(friendlyErrorMessage(result.failure())));
        reload(emit);
    } else {
        emit(QuoteState::error(friendlyErrorMessage(result.failure())));
    }
}

QCoro::Task<> QuoteBloc::on(const LoadQuotes&, Emit emit) {
    emit(QuoteState::loading());
    const auto repository = repository_;
    // A long list shows as its pages come. (Named before the co_await: g++ 12 destroys a lambda
    // made inside the expression twice.)
    std::function<void(std::shared_ptr<const std::vector<Quote>>)> soFar =
        [emit](std::shared_ptr<const std::vector<Quote>> quotes) {
            if (!emit.isDone()) emit(QuoteState::loaded(SharedList<Quote>(std::move(quotes)), false));
        };
    auto fetching = repository->getQuotes(std::move(soFar));
    auto result = co_await fetching;
    if (result.isFailure()) {
        emit(QuoteState::error(friendlyErrorMessage(result.failure())));
    } else {
        publishList(emit, SharedList<Quote>(std::move(result).take()));
    }
}

QCoro::Task<> QuoteBloc::on(const CreateQuote& event, Emit emit) {
    emit(QuoteState::loading());
    const auto repository = repository_;
    const auto result = co_await repository->createQuote(event.quote);
    co_await settle(result, &QuoteState::created, emit);
}

QCoro::Task<> QuoteBloc::on(const UpdateQuote& event, Emit emit) {
    emit(QuoteState::loading());
    const auto repository = repository_;
    const auto result = co_await repository->updateQuote(event.id, event.quote);
    co_await settle(result, &QuoteState::updated, emit);
}

QCoro::Task<> QuoteBloc::on(const DeleteQuote& event, Emit emit) {
    emit(QuoteState::loading());
    const auto repository = repository_;
    const auto result = co_await repository->deleteQuote(event.id);
    if (result.isFailure()) {
        emit(QuoteState::error(friendlyErrorMessage(result.failure())));
        co_return;
    }
    emit(result.value().queued ? QuoteState::deleted(friendlyErrorMessage(OfflineQueuedFailure()))
                               : QuoteState::deleted());
    reload(emit);
}

QCoro::Task<> QuoteBloc::on(const ConvertToInvoice& event, Emit emit) {
    emit(QuoteState::loading());
    const auto repository = repository_;
    const auto result = co_await repository->convertToInvoice(event.id);
    if (!result.isFailure()) {
        emit(QuoteState::converted(result.value()));
        reload(emit);
    } else if (result.isQueued()) {
        emit(QuoteState::queued(friendlyErrorMessage(result.failure())));
        reload(emit);
    } else {
        emit(QuoteState::error(friendlyErrorMessage(result.failure())));
    }
}

}  // namespace kv
