#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

#include "core/errors/failure.h"
#include "core/ui/notice_queue.h"
#include "core/ui/provider_scope.h"
#include "fake_clock.h"
#include "features/auth/domain/entities/pin_lockout.h"
#include "features/auth/domain/repositories/auth_repository.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/device/domain/device_repository.h"

namespace kv::test {

// A user list whose sync and PIN checks take as long as the test says, on a fake clock. The PIN is
// compared with the user's own, as the real store does.
class FakeAuthRepository final : public AuthRepository {
public:
    explicit FakeAuthRepository(FakeClock& clock) : clock_(clock) {}

    QList<User> users;
    std::optional<ServerFailure> syncFails;
    std::chrono::milliseconds syncTakes{0}, loginTakes{0};
    int syncs = 0;
    int logouts = 0;
    QStringList pinsTried;                 // one entry per PIN comparison, in order
    std::optional<QDateTime> lockedUntil;  // PINs are refused until then, as after too many wrong ones

    QCoro::Task<QList<User>> getUsers() override {
        co_return QList<User>(users);  // a copy: returning the member itself would move it out
    }
    UserSyncOutcome syncOutcome = UserSyncOutcome::Updated;
    QCoro::Task<UserSyncOutcome> syncUsers() override {
        ++syncs;
        if (syncTakes.count() > 0) co_await clock_.sleep(syncTakes);
        if (syncFails) throw *syncFails;
        co_return syncOutcome;
    }
    QCoro::Task<std::optional<User>> loginWithPin(User user, QString pin) override {
        pinsTried << pin;
        if (loginTakes.count() > 0) co_await clock_.sleep(loginTakes);
        if (lockedUntil && clock_.now() < *lockedUntil) throw PinLockedFailure(*lockedUntil, clock_.now());
        if (!user.pinCode || *user.pinCode != pin) throw CacheFailure(QStringLiteral("Invalid PIN"));
        co_return user;
    }
    QCoro::Task<> logout() override {
        ++logouts;
        co_return;
    }

private:
    FakeClock& clock_;
};

class FakeDeviceRepository final : public DeviceRepository {
public:
    std::optional<Terminal> terminal;
    std::optional<Terminal> getLocalTerminal() override { return terminal; }
};

inline User makeUser(std::int64_t id, QString name, std::optional<QString> role, QString pin = "1234") {
    return User{id, std::move(name), QString(), std::move(pin), std::move(role), {}, {}};
}

// The notices of `widget`'s window: the one shown, then those waiting.
inline QStringList notices(QWidget* widget) {
    auto& queue = ui::NoticeQueue::of(widget);
    QStringList texts;
    if (queue.current()) texts << queue.current()->text;
    return texts + queue.waiting();
}

// A window that provides a sign-in machine over the fake repository to everything inside it.
struct SignInWindow {
    FakeClock clock;
    std::shared_ptr<FakeAuthRepository> repo = std::make_shared<FakeAuthRepository>(clock);
    std::shared_ptr<AuthBloc> bloc = std::make_shared<AuthBloc>(repo);
    QWidget window;

    SignInWindow() {
        window.resize(1000, 760);
        ui::ProviderScope::of(&window).provide(bloc);
        ui::NoticeQueue::of(&window).setClock(std::shared_ptr<Clock>(std::shared_ptr<void>(), &clock));
    }
    ~SignInWindow() {
        bloc->close();
        // Let whatever still waits on the clock end, so no handler outlives the test.
        clock.advance(std::chrono::hours(24));
    }
};

}  // namespace kv::test
