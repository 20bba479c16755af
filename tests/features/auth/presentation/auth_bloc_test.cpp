/*
 * Sends events to AuthBloc and checks the states it publishes, with a scripted repository
 * answering for sync, PIN checks and logout. Harness ties a fake clock, the repository, the bloc
 * and a listener that records states. With no duration set, an event is handled to its end before
 * add() returns, so checks can follow directly. With one set, the repository waits on the fake
 * clock, and advancing it decides which of several overlapping operations ends first. Attempt
 * numbers tie a PIN outcome to the request it answers.
 */
#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "fake_clock.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "platform/secure_store.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;
using Kind = AuthState::Kind;

namespace {

// A repository whose sync and PIN checks finish when the test says so (on a fake clock).
class ScriptedRepository final : public AuthRepository {
public:
    // The clock is held by reference and must outlive the repository and any coroutine still
    // sleeping on it.
    explicit ScriptedRepository(test::FakeClock& clock) : clock_(clock) {}

    // At zero the coroutine does not sleep at all, so it finishes without the clock being
    // advanced.
    std::chrono::milliseconds syncTakes{0}, loginTakes{0};
    std::optional<ServerFailure> syncFails;
    bool logoutFails = false;
    int logouts = 0;

    QCoro::Task<QList<User>> getUsers() override { co_return QList<User>{}; }
    UserSyncOutcome syncOutcome = UserSyncOutcome::Updated;
    // The failure is looked at after the sleep, so a sync that is to fail still runs for its full
    // time first.
    QCoro::Task<UserSyncOutcome> syncUsers() override {
        if (syncTakes.count() > 0) co_await clock_.sleep(syncTakes);
        if (syncFails) throw *syncFails;
        co_return syncOutcome;
    }
    // User and PIN are taken by value, so the coroutine still owns them after the sleep. The
    // comparison is exact, and a user without a PIN matches no entry.
    QCoro::Task<std::optional<User>> loginWithPin(User user, QString pin) override {
        if (loginTakes.count() > 0) co_await clock_.sleep(loginTakes);
        if (user.pinCode != pin) throw CacheFailure(QStringLiteral("Invalid PIN"));
        co_return user;
    }
    QCoro::Task<> logout() override {
        // Counted before the throw, so a logout that fails still counts as asked for.
        ++logouts;
        if (logoutFails) throw SecureStoreError("delete failed");
        co_return;
    }

private:
    test::FakeClock& clock_;
};

User cashier() {
    return User{4, "Fatima", "f@shop.example", QString("1234"), QString("cashier"), {}, {}};
}

// A machine over a scripted repository, recording every state it publishes.
struct Harness {
    // The order of these members matters: each is built from those above it, and destruction runs
    // backwards, so the subscription ends before the vector its listener writes to is gone, and
    // the clock goes last.
    test::FakeClock clock;
    std::shared_ptr<ScriptedRepository> repo = std::make_shared<ScriptedRepository>(clock);
    std::shared_ptr<AuthBloc> bloc = std::make_shared<AuthBloc>(repo);
    std::vector<AuthState> states;
    // Recorded sequences begin with the first state after an event; the initial state is not
    // replayed to a new listener.
    Subscription sub = bloc->listen([this](const AuthState& s) { states.push_back(s); });

    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const auto& s : states) out.push_back(s.kind);
        return out;
    }
};

// Inheriting Harness lets test bodies use its members directly. Tests that run several cases build
// a local Harness for each instead, so no state carries over.
class AuthBlocTest : public ::testing::Test, public Harness {};

TEST_F(AuthBlocTest, StateSequencesOfTheHandlers) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> act;
        std::vector<Kind> expected;
        QString lastMessage;
    };
    const std::vector<Case> cases = {
        {"sync succeeds",
         [](Harness& t) { t.bloc->add(SyncUsers{}); },
         {Kind::Loading, Kind::Unauthenticated},
         {}},
        {"sync fails",
         [](Harness& t) {
             t.repo->syncFails = ServerFailure("No terminal configuration is stored");
             t.bloc->add(SyncUsers{});
         },
         {Kind::Loading, Kind::Failure, Kind::Unauthenticated},
         {}},
        {"right PIN",
         [](Harness& t) {
             t.bloc->add(LoginWithPin{cashier(), "1234"});
         },
         {Kind::Loading, Kind::Authenticated},
         {}},
        {"wrong PIN",
         [](Harness& t) {
             // The leading space makes the PIN wrong: it is compared as entered, without trimming.
             t.bloc->add(LoginWithPin{cashier(), " 1234"});
         },
         {Kind::Loading, Kind::Failure},
         "Invalid PIN"},
        {"check", [](Harness& t) { t.bloc->add(CheckAuthStatus{}); }, {Kind::Unauthenticated}, {}},
    };
    for (const auto& c : cases) {
        Harness t;
        c.act(t);
        EXPECT_EQ(t.kinds(), c.expected) << c.name;
        // An empty lastMessage means the message is not checked. After a failed sync the last
        // state is Unauthenticated, so the failure's own text is left to the next test.
        if (!c.lastMessage.isEmpty()) {
            EXPECT_EQ(t.states.back().message, c.lastMessage) << c.name;
        }
    }
}

TEST_F(AuthBlocTest, FailedSyncShowsTheFailuresMessageNotItsKind) {
    repo->syncFails = ServerFailure("Invalid response format");
    bloc->add(SyncUsers{});
    // Stops here on a wrong count, because states[1] below would otherwise read past the end.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[1], AuthState::failure("Invalid response format"));
}

// Both failures carry the same message; the Loading between them keeps the second from looking
// like a repeat of the first.
TEST_F(AuthBlocTest, TwoWrongPinsInARowAreBothSeen) {
    bloc->add(LoginWithPin{cashier(), "0000"});
    bloc->add(LoginWithPin{cashier(), "9999"});
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Loading, Kind::Failure, Kind::Loading, Kind::Failure}));
}

TEST_F(AuthBlocTest, LogoutWhileUnauthenticatedPublishesNothing) {
    bloc->add(CheckAuthStatus{});
    states.clear();
    bloc->add(Logout{});
    EXPECT_TRUE(states.empty());
}

TEST_F(AuthBlocTest, LogoutSignsOutEvenWhenTheStoreCannotForgetTheUser) {
    bloc->add(LoginWithPin{cashier(), "1234"});
    repo->logoutFails = true;
    bloc->add(Logout{});
    EXPECT_EQ(bloc->state(), AuthState::unauthenticated());
    EXPECT_FALSE(bloc->signedInUser());
}

TEST_F(AuthBlocTest, SyncEndingAfterAPinWasAcceptedDoesNotSignTheUserOut) {
    for (bool syncFails : {false, true}) {
        Harness t;
        t.repo->syncTakes = 500ms;
        if (syncFails) t.repo->syncFails = ServerFailure("Sync failed");
        t.bloc->add(SyncUsers{});
        // The PIN is accepted at 0 ms while the sync runs until 500 ms. Its end, good or bad, must
        // then publish neither Failure nor Unauthenticated over the signed-in state.
        t.bloc->add(LoginWithPin{cashier(), "1234", 1});
        EXPECT_TRUE(t.bloc->state().isAuthenticated());
        t.clock.advance(600ms);
        EXPECT_TRUE(t.bloc->state().isAuthenticated()) << "sync failed: " << syncFails;
        EXPECT_EQ(t.kinds(), (std::vector<Kind>{Kind::Loading, Kind::Authenticated}))
            << "sync failed: " << syncFails;
    }
}

TEST_F(AuthBlocTest, ALogoutDuringAPinCheckEndsSignedOut) {
    struct Case {
        const char* name;
        bool signedInBefore;  // the lock screen's re-check, else user selection's PIN dialog
        std::vector<QString> pins;
    };
    const std::vector<Case> cases = {
        {"right PIN at user selection", false, {"1234"}},
        {"wrong PIN at user selection", false, {"0000"}},
        {"right PIN at the lock screen", true, {"1234"}},
        {"two presses of Unlock, right and wrong", true, {"1234", "0000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness t;
        // Runs while loginTakes is still zero, so the user is signed in at once; clearing the
        // states afterwards leaves only what the later presses and the logout publish.
        if (c.signedInBefore) t.bloc->add(LoginWithPin{cashier(), "1234", t.bloc->nextAttempt()});
        t.states.clear();
        t.repo->loginTakes = 500ms;
        for (const auto& pin : c.pins) {
            t.bloc->add(LoginWithPin{cashier(), pin, t.bloc->nextAttempt()});
            // With two presses the checks start at 0 and 100 ms and would end at 500 and 600 ms,
            // while the logout comes at 200 ms. The one-second step below passes both ends.
            t.clock.advance(100ms);
        }
        t.bloc->add(Logout{});
        EXPECT_EQ(t.bloc->state(), AuthState::unauthenticated());
        t.clock.advance(1s);  // the PIN checks end now

        EXPECT_EQ(t.bloc->state(), AuthState::unauthenticated());
        EXPECT_FALSE(t.bloc->signedInUser());
        // Two presses still give a single Loading.
        EXPECT_EQ(t.kinds(), (std::vector<Kind>{Kind::Loading, Kind::Unauthenticated}))
            << "no late outcome of the PIN checks";
        EXPECT_EQ(t.repo->logouts, 1);

        // The next sign-in is answered as usual.
        t.repo->loginTakes = 0ms;
        t.bloc->add(LoginWithPin{cashier(), "1234", t.bloc->nextAttempt()});
        EXPECT_TRUE(t.bloc->state().isAuthenticated());
    }
}

TEST_F(AuthBlocTest, ASyncAskedForWhileOneRunsIsAnsweredByTheRunningOne) {
    repo->syncTakes = 100ms;
    std::vector<UserSyncResult::Kind> ended;
    auto watch = bloc->userSyncs().listen([&](const UserSyncResult& r) { ended.push_back(r.kind); });
    bloc->add(SyncUsers{});
    EXPECT_TRUE(bloc->isSyncingUsers());
    clock.advance(50ms);
    bloc->add(SyncUsers{});
    // The clock is now at 110 ms. A second sync of its own, begun at 50 ms, would still be running
    // until 150 ms, so the check below would find the bloc syncing.
    clock.advance(60ms);
    EXPECT_FALSE(bloc->isSyncingUsers());
    EXPECT_EQ(ended.size(), 1u) << "one request, one answer";
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Loading, Kind::Unauthenticated}));

    bloc->add(SyncUsers{});
    clock.advance(200ms);
    EXPECT_EQ(ended.size(), 2u) << "a sync asked for once the first ended runs";
}

// The wrong PIN fails at once and the sync at 100 ms. Nobody is signed in, so both failures are
// published, and only the attempt number tells them apart.
TEST_F(AuthBlocTest, OutcomesCarryTheAttemptTheyAnswer) {
    repo->syncTakes = 100ms;
    repo->syncFails = ServerFailure("Sync failed");
    bloc->add(SyncUsers{});
    const auto attempt = bloc->nextAttempt();
    bloc->add(LoginWithPin{cashier(), "0000", attempt});
    clock.advance(200ms);
    // The dialog that sent the attempt sees exactly one failure of its own.
    int own = 0, others = 0;
    for (const auto& s : states) {
        if (s.kind != Kind::Failure) continue;
        (s.attempt == attempt ? own : others)++;
    }
    EXPECT_EQ(own, 1);
    EXPECT_EQ(others, 1) << "the sync failure answers no attempt";
}

// The signed-in user is kept apart from the published state: a failed re-check changes the state
// to Failure, yet signedInUser() still gives the cashier.
TEST_F(AuthBlocTest, WrongPinAtTheLockScreenKeepsTheUserSignedIn) {
    bloc->add(LoginWithPin{cashier(), "1234", bloc->nextAttempt()});
    bloc->add(LoginWithPin{cashier(), "0000", bloc->nextAttempt()});
    EXPECT_EQ(bloc->state().kind, Kind::Failure);
    ASSERT_TRUE(bloc->signedInUser());
    EXPECT_EQ(bloc->signedInUser()->id, 4);
}

TEST_F(AuthBlocTest, TextFormsLeaveThePinOut) {
    const auto event = LoginWithPin{cashier(), "1234"};
    EXPECT_FALSE(event.toString().contains("1234"));
    EXPECT_FALSE(AuthState::authenticated(cashier()).toString().contains("1234"));
    EXPECT_EQ(AuthState::failure("Invalid PIN").toString(), "AuthState.failure(message: Invalid PIN)");
    EXPECT_EQ(AuthState::initial().toString(), "AuthState.initial()");
}

}  // namespace
