#include "features/sync/presentation/sync_bloc.h"

#include <QLoggingCategory>

#include <algorithm>
#include <optional>

#include "core/errors/error_helpers.h"

Q_LOGGING_CATEGORY(lcSyncBloc, "kortiva.sync.bloc")

namespace kv {

QString SyncState::toString() const {
    switch (kind) {
        case Kind::Initial:
            return QStringLiteral("SyncState.initial()");
        case Kind::Loading:
            if (progress) {
                return QStringLiteral("SyncState.loading(products: %1, read: %2 of %3)")
                    .arg(progress->products)
                    .arg(progress->bytesRead)
                    .arg(progress->bytesTotal);
            }
            return QStringLiteral("SyncState.loading()");
        case Kind::Success:
            return QStringLiteral("SyncState.success()");
        case Kind::Failure:
            return QStringLiteral("SyncState.failure(message: %1)").arg(message);
    }
    return {};
}

std::optional<double> SyncState::pulledShare() const {
    if (kind != Kind::Loading || !progress || progress->bytesTotal <= 0) return std::nullopt;
    // Receiving is the first half of the work, reading and writing the second (they overlap).
    const double done = static_cast<double>(progress->bytesReceived + progress->bytesRead);
    return std::clamp(done / (2.0 * static_cast<double>(progress->bytesTotal)), 0.0, 1.0);
}

SyncBloc::SyncBloc(std::shared_ptr<SyncRepository> repository, SettingsReload reloadSettings,
                   OfflineWrites offlineWrites)
    : Bloc(SyncState::initial()),
      repository_(std::move(repository)),
      reloadSettings_(std::move(reloadSettings)),
      offline_(std::move(offlineWrites)) {}

QCoro::Task<> SyncBloc::on(const SyncEventStarted&, Emit emit) {
    emit(SyncState::loading());
    // A background sync under way ends first.
    auto guard = co_await repository_->runLock().lock();
    // Each step on its own: the sales go up first, and whatever the push met, the catalogue still
    // comes down. The run reports the first failure.
    std::optional<QString> failure;
    bool answered = false;  // the back office took the push or gave the pull
    try {
        co_await repository_->syncOrders();
        answered = true;
    } catch (const std::exception& e) {
        failure = userMessage(e);
    }
    try {
        // The indicator follows a long pull (a full catalogue of a large shop takes seconds).
        CatalogPullOptions options;
        options.onProgress = [emit](const PullProgress& progress) { emit(SyncState::loading(progress)); };
        co_await repository_->syncCatalog(std::move(options));
        answered = true;
        if (reloadSettings_) reloadSettings_();
    } catch (const std::exception& e) {
        if (!failure) failure = userMessage(e);
    }
    guard.unlock();
    if (answered && offline_.replay) {
        try {
            co_await offline_.replay();
        } catch (const std::exception& e) {
            qCWarning(lcSyncBloc).noquote() << "the queued writes could not be sent:" << errorText(e);
        }
    }
    if (failure) {
        emit(SyncState::failure(*failure));
        co_return;
    }
    emit(SyncState::success());
}

}  // namespace kv
