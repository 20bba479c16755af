#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include "core/state/bloc.h"
#include "core/state/broadcast.h"
#include "features/auth/domain/entities/user.h"
#include "features/auth/domain/repositories/auth_repository.h"

namespace kv {

// --- Events ---------------------------------------------------------------------------------

// A user sync asked for while one runs starts no second request: the running one answers it.
struct SyncUsers {
    static constexpr EventPolicy policy = EventPolicy::Droppable;
    bool operator==(const SyncUsers&) const = default;
    QString toString() const { return QStringLiteral("AuthEvent.syncUsers()"); }
};

// The PIN comparisons and the logout share a lane: a logout ends the turn of every PIN comparison
// still running, so a late outcome never overwrites it.
struct SignInLane;

// A PIN comparison. `attempt` tells the screen that sent it which outcome is its own (take one from
// AuthBloc::nextAttempt()); 0 when the sender does not care. Comparisons run side by side (two quick
// presses of Unlock each get their answer).
struct LoginWithPin {
    using Lane = SignInLane;
    User user;
    QString pin;
    std::uint64_t attempt = 0;
    bool operator==(const LoginWithPin&) const = default;
    QString toString() const;  // names the user, never the PIN
};

struct CheckAuthStatus {
    bool operator==(const CheckAuthStatus&) const = default;
    QString toString() const { return QStringLiteral("AuthEvent.checkAuthStatus()"); }
};

// Ends every PIN comparison still running (their outcomes are dropped) and signs out.
struct Logout {
    static constexpr EventPolicy policy = EventPolicy::Restartable;
    using Lane = SignInLane;
    bool operator==(const Logout&) const = default;
    QString toString() const { return QStringLiteral("AuthEvent.logout()"); }
};

using AuthEvent = std::variant<SyncUsers, LoginWithPin, CheckAuthStatus, Logout>;

// --- State ----------------------------------------------------------------------------------

struct AuthState {
    enum class Kind { Initial, Loading, Authenticated, Unauthenticated, Failure };

    Kind kind = Kind::Initial;
    std::optional<User> user;  // authenticated only
    QString message;           // failure only
    // The PIN attempt this state answers (authenticated and failure after a PIN comparison); 0 for
    // states that answer no attempt, such as a failed user sync.
    std::uint64_t attempt = 0;
    // Failure of a PIN refused because its user must wait: when the next try may be made.
    std::optional<QDateTime> retryAt;

    static AuthState initial() { return {}; }
    static AuthState loading() { return {Kind::Loading, {}, {}, 0, {}}; }
    static AuthState authenticated(User u, std::uint64_t attempt = 0) {
        return {Kind::Authenticated, std::move(u), {}, attempt, {}};
    }
    static AuthState unauthenticated() { return {Kind::Unauthenticated, {}, {}, 0, {}}; }
    static AuthState failure(QString m, std::uint64_t attempt = 0, std::optional<QDateTime> retryAt = {}) {
        return {Kind::Failure, {}, std::move(m), attempt, std::move(retryAt)};
    }

    bool isAuthenticated() const { return kind == Kind::Authenticated; }
    bool operator==(const AuthState&) const = default;
    // "AuthState.initial()", "AuthState.authenticated(user: User(...))", "AuthState.failure(message: ...)"
    QString toString() const;
};

// --- Machine --------------------------------------------------------------------------------

// Who is signed in. One instance serves the whole screen tree (the gate, user selection, the PIN
// dialog and the lock screen), so the rules below keep their views apart:
//  - a user sync that ends while a user is signed in publishes nothing: it neither signs that user
//    out nor shows its failure over the selling screen;
//  - each PIN comparison's outcome carries the attempt it answers, so a dialog reacts only to its
//    own submit;
//  - logout always ends in unauthenticated, even when the store could not forget the user, and a
//    PIN comparison still running when it comes publishes nothing and signs nobody in;
//  - a user sync asked for while one runs starts no second request; how each sync ended (updated,
//    offline, failed) goes out on userSyncs() for the screen that asked.
struct UserSyncResult {
    enum class Kind { Updated, Offline, Failed } kind;
    QString message;  // failed only
};

class AuthBloc : public Bloc<AuthBloc, AuthEvent, AuthState> {
public:
    explicit AuthBloc(std::shared_ptr<AuthRepository> repository);

    // A fresh attempt number for a LoginWithPin.
    std::uint64_t nextAttempt() { return ++lastAttempt_; }

    // The user whose PIN was last accepted, until logout; kept while the lock screen re-checks.
    const std::optional<User>& signedInUser() const { return signedIn_; }

    bool isSyncingUsers() const { return isHandling<SyncUsers>(); }
    Broadcast<UserSyncResult>& userSyncs() { return userSyncs_; }

    QCoro::Task<> on(const SyncUsers& event, Emit emit);
    QCoro::Task<> on(const LoginWithPin& event, Emit emit);
    QCoro::Task<> on(const CheckAuthStatus& event, Emit emit);
    QCoro::Task<> on(const Logout& event, Emit emit);

private:
    std::shared_ptr<AuthRepository> repository_;
    std::optional<User> signedIn_;
    std::uint64_t lastAttempt_ = 0;
    Broadcast<UserSyncResult> userSyncs_;
};

}  // namespace kv
