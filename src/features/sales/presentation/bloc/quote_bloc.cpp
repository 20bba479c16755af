#include "features/sales/presentation/bloc/quote_bloc.h"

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

void QuoteBloc::settle(const FailureOr<Quote>& result, QuoteState (*saved)(Quote), const Emit& emit) {
    if (!result.isFailure()) {
        emit(saved(result.value()));
    } else if (result.isQueued()) {
        emit(QuoteState::queued(result.failure().message()));
        reload(emit);
    } else {
        emit(QuoteState::error(result.failure().message()));
    }
}

QCoro::Task<> QuoteBloc::on(const LoadQuotes&, Emit emit) {
    emit(QuoteState::loading());
    const auto repository = repository_;
    const auto result = co_await repository->getQuotes();
    emit(result.isFailure() ? QuoteState::error(result.failure().message())
                            : QuoteState::loaded(result.value()));
}

QCoro::Task<> QuoteBloc::on(const CreateQuote& event, Emit emit) {
    emit(QuoteState::loading());
    const auto repository = repository_;
    const auto result = co_await repository->createQuote(event.quote);
    settle(result, &QuoteState::created, emit);
}

QCoro::Task<> QuoteBloc::on(const UpdateQuote& event, Emit emit) {
    emit(QuoteState::loading());
    const auto repository = repository_;
    const auto result = co_await repository->updateQuote(event.id, event.quote);
    settle(result, &QuoteState::updated, emit);
}

QCoro::Task<> QuoteBloc::on(const DeleteQuote& event, Emit emit) {
    emit(QuoteState::loading());
    const auto repository = repository_;
    const auto result = co_await repository->deleteQuote(event.id);
    if (result.isFailure()) {
        emit(QuoteState::error(result.failure().message()));
        co_return;
    }
    emit(result.value().queued ? QuoteState::deleted(OfflineQueuedFailure().message())
                               : QuoteState::deleted());
    reload(emit);
}

QCoro::Task<> QuoteBloc::on(const ConvertToInvoice& event, Emit emit) {
    emit(QuoteState::loading());
    const auto repository = repository_;
    const auto result = co_await repository->convertToInvoice(event.id);
    if (!result.isFailure()) {
        emit(QuoteState::converted(result.value()));
    } else if (result.isQueued()) {
        emit(QuoteState::queued(result.failure().message()));
        reload(emit);
    } else {
        emit(QuoteState::error(result.failure().message()));
    }
}

}  // namespace kv
