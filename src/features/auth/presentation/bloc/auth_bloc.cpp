#include "features/auth/presentation/bloc/auth_bloc.h"

#include <QLoggingCategory>

#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "features/auth/domain/entities/pin_lockout.h"

Q_LOGGING_CATEGORY(lcAuth, "kortiva.auth")

namespace kv {
namespace {

// A failure state shows a Failure's message; any other error shows its text form.
QString messageOf(const std::exception& e) {
    return userMessage(e, {.failuresOnly = true});
}

}  // namespace

QString LoginWithPin::toString() const {
    return QStringLiteral("AuthEvent.loginWithPin(user: %1)").arg(user.toString());
}

QString AuthState::toString() const {
    switch (kind) {
        case Kind::Initial:
            return QStringLiteral("AuthState.initial()");
        case Kind::Loading:
            return QStringLiteral("AuthState.loading()");
        case Kind::Authenticated:
            return QStringLiteral("AuthState.authenticated(user: %1)")
                .arg(user ? user->toString() : QString());
        case Kind::Unauthenticated:
            return QStringLiteral("AuthState.unauthenticated()");
        case Kind::Failure:
            return QStringLiteral("AuthState.failure(message: %1)").arg(message);
    }
    return {};
}

AuthBloc::AuthBloc(std::shared_ptr<AuthRepository> repository)
    : Bloc(AuthState::initial()), repository_(std::move(repository)) {}

QCoro::Task<> AuthBloc::on(const SyncUsers&, Emit emit) {
    if (!signedIn_) emit(AuthState::loading());
    std::optional<QString> failure;
    UserSyncOutcome outcome = UserSyncOutcome::Updated;
    try {
        outcome = co_await repository_->syncUsers();
    } catch (const std::exception& e) {
        failure = messageOf(e);
    }
    if (failure) {
        userSyncs_.emit({UserSyncResult::Kind::Failed, *failure});
    } else {
        userSyncs_.emit({outcome == UserSyncOutcome::Offline ? UserSyncResult::Kind::Offline
                                                             : UserSyncResult::Kind::Updated,
                         {}});
    }
    if (signedIn_) {
        // Someone signed in while the list was being fetched: the sync has nothing to tell them.
        if (failure) qCWarning(lcAuth) << "user sync failed:" << *failure;
        co_return;
    }
    if (failure) emit(AuthState::failure(*failure));
    add(CheckAuthStatus{});
}

QCoro::Task<> AuthBloc::on(const LoginWithPin& event, Emit emit) {
    emit(AuthState::loading());
    try {
        auto user = co_await repository_->loginWithPin(event.user, event.pin);
        // A logout came while the PIN was being compared: it stands, nobody is signed in.
        if (emit.isDone()) co_return;
        if (user) {
            signedIn_ = *user;
            emit(AuthState::authenticated(*user, event.attempt));
        } else {
            //% "Invalid PIN"
            emit(AuthState::failure(kv::tr("pin_invalid"), event.attempt));
        }
    } catch (const PinLockedFailure& e) {
        emit(AuthState::failure(e.message(), event.attempt, e.retryAt()));
    } catch (const std::exception& e) {
        emit(AuthState::failure(messageOf(e), event.attempt));
    }
}

QCoro::Task<> AuthBloc::on(const CheckAuthStatus&, Emit emit) {
    if (signedIn_) {
        // Keep the signed-in user; put them back if something in between replaced the state.
        if (!state().isAuthenticated()) emit(AuthState::authenticated(*signedIn_));
        co_return;
    }
    emit(AuthState::unauthenticated());
}

QCoro::Task<> AuthBloc::on(const Logout&, Emit emit) {
    try {
        co_await repository_->logout();
    } catch (const std::exception& e) {
        // The user asked to leave: leave, even if the store could not forget them.
        qCWarning(lcAuth) << "could not forget the signed-in user:" << e.what();
    }
    signedIn_.reset();
    emit(AuthState::unauthenticated());
}

}  // namespace kv
