/*
 * Drives a ShiftBloc over a scripted shift repository and compares what it publishes and what it
 * asks of the store with exact expected lists. A test sets the repository's answers, errors or
 * gates, adds an event, then reads the recorded states, the failures stream and the repository's
 * call log. Tests about an open shift start through withOpenShift, which empties the recorded
 * states and the call log, so their lists hold only what the tested event caused. Where the
 * outcome may come after add returns, the test spins until the state shows it; elsewhere it reads
 * the result at once, which also requires the work to end inside the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../scripted_shift_repository.h"
#include "core/errors/exceptions.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "test_env.h"

using namespace kv;

namespace {

inline void PrintTo(const ShiftState& s, std::ostream* os) {
    *os << s.toString().toStdString();
}

// The scripted repository's error fields take an exception_ptr. The bloc puts its own words before
// the exception's text, so "disk full" on an opening is expected as "Failed to open shift:
// Exception: disk full".
std::exception_ptr failure(const char* message) {
    return std::make_exception_ptr(Exception(QString::fromUtf8(message)));
}

// A machine over the scripted store, with every state it publishes and every failure it reports.
class ShiftBlocTest : public ::testing::Test {
protected:
    // Members are built in the order declared: the repository before the bloc that takes it, and
    // the vectors before the subscriptions whose callbacks write to them.
    std::shared_ptr<test::ScriptedShiftRepository> repo = std::make_shared<test::ScriptedShiftRepository>();
    std::shared_ptr<ShiftBloc> bloc = std::make_shared<ShiftBloc>(repo);
    std::vector<ShiftState> states;
    std::vector<QString> failures;
    // Only changes arrive here, not the state held when listening starts; the tests that expect an
    // empty list rely on that.
    Subscription statesSub = bloc->listen([this](const ShiftState& s) { states.push_back(s); });
    Subscription failuresSub = bloc->failures().listen([this](const QString& m) { failures.push_back(m); });

    // Dereferences bloc, so a test that lets go of it must put another in its place before it
    // ends.
    void TearDown() override { bloc->close(); }

    std::vector<ShiftStatus> statuses() const {
        std::vector<ShiftStatus> out;
        for (const auto& s : states) out.push_back(s.status);
        return out;
    }
    // Starts from an open shift, as after a successful check.
    void withOpenShift(double opening = 200) {
        // Shift id 7 is the one seen in later log entries such as "close 7 150.00 short"; user 4
        // at branch 1 is who the check below asks for.
        repo->active = test::ScriptedShiftRepository::openShiftRecord(7, 4, opening);
        bloc->add(CheckActiveShift{4, 1});
        ASSERT_TRUE(test::spinUntil([&] { return bloc->state().status == ShiftStatus::active; }));
        // Without these two lines the loading and active states and the "check 4 1" call of the
        // set-up would head each list the test compares.
        states.clear();
        repo->calls.clear();
    }
};

using S = ShiftStatus;

TEST_F(ShiftBlocTest, StartsInitialWithNothingElse) {
    EXPECT_EQ(bloc->state(), ShiftState{});
    EXPECT_EQ(
        bloc->state().toString(),
        "ShiftState(status: ShiftStatus.initial, activeShift: null, summary: null, serverSummary: null, "
        "errorMessage: null)");
}

TEST_F(ShiftBlocTest, ACheckFindsTheOpenShiftOrNone) {
    bloc->add(CheckActiveShift{4, 1});
    EXPECT_EQ(statuses(), (std::vector<S>{S::loading, S::noShift}));
    EXPECT_FALSE(bloc->state().activeShift);
    EXPECT_EQ(repo->calls, (std::vector<std::string>{"check 4 1"}));

    // The second check runs on the same bloc, now in noShift, so finding a shift must not depend
    // on starting from the initial state.
    states.clear();
    repo->active = test::ScriptedShiftRepository::openShiftRecord(7, 4, 200);
    bloc->add(CheckActiveShift{4, 1});
    EXPECT_EQ(statuses(), (std::vector<S>{S::loading, S::active}));
    EXPECT_EQ(bloc->state().activeShift, repo->active);
}

// A check that throws ends in noShift, not in error, so an opening can still follow it; only the
// message tells it from a check that found nothing.
TEST_F(ShiftBlocTest, AFailedCheckIsNoShiftWithItsMessageWhichALaterOpeningKeeps) {
    repo->checkError = failure("database is locked");
    bloc->add(CheckActiveShift{4, 1});
    EXPECT_EQ(statuses(), (std::vector<S>{S::loading, S::noShift}));
    EXPECT_EQ(bloc->state().errorMessage, "Failed to check shift: Exception: database is locked");

    // OpenShift takes the branch first and then the user, the reverse of CheckActiveShift: {1, 4}
    // here and {4, 1} above are the same user at the same branch.
    bloc->add(OpenShift{1, 4, 200, 9, QStringLiteral("Fatima")});
    EXPECT_EQ(bloc->state().status, S::active);
    EXPECT_EQ(bloc->state().activeShift->openingAmount, 200);
    EXPECT_EQ(bloc->state().errorMessage, "Failed to check shift: Exception: database is locked")
        << "no handler clears the last error";
    EXPECT_EQ(repo->calls.back(), "open 1 4 200.00 9 Fatima");
}

TEST_F(ShiftBlocTest, AFailedOpeningIsAnError) {
    repo->openError = failure("disk full");
    bloc->add(OpenShift{1, 4, 200, std::nullopt, std::nullopt});
    EXPECT_EQ(statuses(), (std::vector<S>{S::loading, S::error}));
    EXPECT_EQ(bloc->state().errorMessage, "Failed to open shift: Exception: disk full");
    EXPECT_TRUE(failures.empty()) << "the screen shows a failed opening from the state";
}

// These three events act on the open shift. With none, they end before any loading state and
// before any call to the store.
TEST_F(ShiftBlocTest, ClosingWithoutAnOpenShiftPublishesNothing) {
    bloc->add(CloseShift{100, std::nullopt});
    bloc->add(AddCashTransaction{QStringLiteral("drop"), 50, std::nullopt});
    bloc->add(LoadShiftSummary{});
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(repo->calls.empty());
}

// The summary on the closed shift wins; failing that, the bloc asks the store with a second call,
// and if that fails too the shift still ends closed, without a summary.
TEST_F(ShiftBlocTest, AClosedShiftCarriesItsSummaryOrGetsTheStoresOrNone) {
    struct Case {
        const char* name;
        bool closedWithSummary;
        bool summaryFails;
        // The expected cash of the summary that should be published, or nullopt where there should
        // be none.
        std::optional<double> expectedCash;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"server summary on the closed shift", true, false, 180.0, {"close 7 150.00 short"}},
        {"the store's summary", false, false, 170.0, {"close 7 150.00 short", "summary 7"}},
        {"no summary at all", false, true, std::nullopt, {"close 7 150.00 short", "summary 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs for each case because the case before left the shift closed; it also empties the
        // states and calls, so the lists of two cases never mix.
        withOpenShift();
        // The two sources carry different figures, 180 on the closed shift and 170 from the store,
        // so the figure published shows which one was used.
        repo->closedSummary = c.closedWithSummary ? std::optional(test::makeSummary(180)) : std::nullopt;
        repo->summary = test::makeSummary(170);
        // Assigned in both cases, so that an error set for one case cannot last into another.
        repo->summaryError = c.summaryFails ? failure("offline") : nullptr;
        bloc->add(CloseShift{150, QStringLiteral("short")});
        ASSERT_TRUE(test::spinUntil([&] { return bloc->state().status == S::closed; }));
        EXPECT_EQ(statuses(), (std::vector<S>{S::loading, S::closed}));
        EXPECT_FALSE(bloc->state().activeShift);
        EXPECT_EQ(bloc->state().summary ? std::optional(bloc->state().summary->expectedCash) : std::nullopt,
                  c.expectedCash);
        EXPECT_EQ(repo->calls, c.calls);
    }
}

TEST_F(ShiftBlocTest, AFailedCloseKeepsTheShiftOpenAndReportsIt) {
    withOpenShift();
    // A copy, because the bloc's state is replaced by the close; the shift it falls back to is
    // compared with this one.
    const Shift open = *bloc->state().activeShift;
    repo->closeError = failure("disk full");
    bloc->add(CloseShift{150, std::nullopt});
    EXPECT_EQ(statuses(), (std::vector<S>{S::loading, S::active}));
    EXPECT_EQ(bloc->state().activeShift, open);
    EXPECT_EQ(bloc->state().errorMessage, "Failed to close shift: Exception: disk full");
    EXPECT_EQ(failures, (std::vector<QString>{"Failed to close shift: Exception: disk full"}));

    // The same failure again still reaches the screen, though the state does not change.
    bloc->add(CloseShift{150, std::nullopt});
    EXPECT_EQ(failures.size(), 2u);
}

// No loading state is published for a cash movement: one would be a second entry in the list. The
// log fixes the order as the movement, the terminal's summary, then the server's.
TEST_F(ShiftBlocTest, ACashMovementPublishesOnlyTheSummaryThatFollows) {
    withOpenShift();
    repo->summary = test::makeSummary(150, 50);
    bloc->add(AddCashTransaction{QStringLiteral("drop"), 50, QStringLiteral("to the safe")});
    ASSERT_TRUE(test::spinUntil([&] { return !states.empty(); }));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].status, S::active);
    EXPECT_EQ(states[0].summary->cashDrops, 50);
    EXPECT_EQ(repo->calls,
              (std::vector<std::string>{"cash 7 drop 50.00 to the safe", "summary 7", "server summary 7"}));
}

// The summary is the terminal's own; the back office's goes beside it, and whether the back office
// answers or not never moves the terminal's figure.
TEST_F(ShiftBlocTest, TheServersSummaryGoesBesideTheTerminalsOwn) {
    withOpenShift();
    repo->summary = test::makeSummary(192.63, 50);
    repo->serverSummary = test::makeSummary(150, 50);
    // Closed before the load, so the server's answer is held back and the terminal's figure can be
    // read while it is still missing.
    repo->serverGate.close();
    bloc->add(LoadShiftSummary{});
    EXPECT_EQ(bloc->state().summary->expectedCash, 192.63) << "the terminal's figure does not wait";
    EXPECT_EQ(bloc->state().serverSummary, std::nullopt);
    repo->serverGate.release();
    ASSERT_TRUE(test::spinUntil([&] { return bloc->state().serverSummary.has_value(); }));
    EXPECT_EQ(bloc->state().serverSummary->expectedCash, 150);
    EXPECT_EQ(bloc->state().summary->expectedCash, 192.63);

    // The back office goes down, then comes back: the same figure both times.
    for (const bool reachable : {false, true}) {
        // The order false, then true matters: a server summary is present from the step above, so
        // each pass waits for a real change and cannot be met by what the pass before left.
        repo->serverSummary = reachable ? std::optional(test::makeSummary(150, 50)) : std::nullopt;
        bloc->add(LoadShiftSummary{});
        ASSERT_TRUE(test::spinUntil([&] { return bloc->state().serverSummary.has_value() == reachable; }));
        EXPECT_EQ(bloc->state().summary->expectedCash, 192.63);
    }

    // A close: the closed shift's summary, and nothing of the server's left from the open shift.
    bloc->add(CloseShift{192.63, std::nullopt});
    ASSERT_TRUE(test::spinUntil([&] { return bloc->state().status == S::closed; }));
    EXPECT_EQ(bloc->state().serverSummary, std::nullopt);
}

TEST_F(ShiftBlocTest, AFailedCashMovementKeepsTheShiftActiveAndReportsIt) {
    withOpenShift();
    repo->cashError = failure("disk full");
    bloc->add(AddCashTransaction{QStringLiteral("payout"), 20, std::nullopt});
    // One state only, so neither a loading state nor a summary came with the failure.
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].status, S::active) << "a shift is still open: never offer to open another";
    EXPECT_TRUE(states[0].activeShift);
    EXPECT_EQ(states[0].errorMessage, "Failed to add cash transaction: Exception: disk full");
    EXPECT_EQ(failures, (std::vector<QString>{"Failed to add cash transaction: Exception: disk full"}));
    EXPECT_EQ(repo->calls, (std::vector<std::string>{"cash 7 payout 20.00 none"})) << "no summary reload";
}

TEST_F(ShiftBlocTest, SummaryReloadsAndShiftSyncsFailSilently) {
    withOpenShift();
    repo->summaryError = failure("offline");
    repo->syncError = failure("offline");
    bloc->add(LoadShiftSummary{});
    bloc->add(SyncShifts{});
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(failures.empty());
    // The log has no "server summary 7": when the terminal's own summary fails, the server is not
    // asked.
    EXPECT_EQ(repo->calls, (std::vector<std::string>{"summary 7", "sync"}));
}

// Nothing is reset by hand between the close and the check: a close that goes through leaves the
// scripted store without an active shift.
TEST_F(ShiftBlocTest, AfterACloseACheckFindsNoShift) {
    withOpenShift();
    bloc->add(CloseShift{200, std::nullopt});
    ASSERT_TRUE(test::spinUntil([&] { return bloc->state().status == S::closed; }));
    bloc->add(CheckActiveShift{4, 1});
    EXPECT_EQ(bloc->state().status, S::noShift);
}

TEST_F(ShiftBlocTest, ASummaryRequestRunsBesideAPendingClose) {
    withOpenShift();
    repo->summary = test::makeSummary(210);
    repo->closeGate.close();
    bloc->add(CloseShift{210, std::nullopt});
    bloc->add(LoadShiftSummary{});
    // The first loading is the close's, held at the gate. The second comes from the summary, which
    // adds its figure and leaves the status as it was, so the pending close is not shown as an
    // active shift.
    EXPECT_EQ(statuses(), (std::vector<S>{S::loading, S::loading})) << "the summary arrives while closing";
    EXPECT_EQ(bloc->state().summary->expectedCash, 210);
    repo->closeGate.release();
    ASSERT_TRUE(test::spinUntil([&] { return bloc->state().status == S::closed; }));
}

TEST_F(ShiftBlocTest, ClosedWhileACloseIsPendingTheCloseStillEndsButNothingIsPublished) {
    withOpenShift();
    repo->closeGate.close();
    bloc->add(CloseShift{180, std::nullopt});
    ASSERT_EQ(statuses(), (std::vector<S>{S::loading}));
    // Watches the bloc without owning it. Once the test's own pointer is reset, only the pending
    // close can hold the bloc, and its expiry shows that this work has ended.
    std::weak_ptr<ShiftBloc> weak = bloc;
    bloc->close();
    bloc.reset();
    EXPECT_FALSE(weak.expired()) << "the pending work keeps the machine alive";
    repo->closeGate.release();
    ASSERT_TRUE(test::spinUntil([&] { return weak.expired(); }));
    // Still the single loading from before the bloc was closed: the close finished in the store,
    // but its closed state was not published.
    EXPECT_EQ(statuses(), (std::vector<S>{S::loading}));
    EXPECT_FALSE(repo->active) << "the close reached the store";
    bloc = std::make_shared<ShiftBloc>(repo);  // for TearDown
}

// Amounts print with at least one decimal, 200.0 and 150.5, and an absent optional prints as null.
// The repository's call log has its own format, with 200.00 and none.
TEST(ShiftEvents, TextFormsListEveryField) {
    EXPECT_EQ((CheckActiveShift{4, 1}).toString(), "ShiftEvent.checkActiveShift(userId: 4, branchId: 1)");
    EXPECT_EQ((OpenShift{1, 4, 200, std::nullopt, QStringLiteral("Fatima")}).toString(),
              "ShiftEvent.openShift(branchId: 1, userId: 4, openingAmount: 200.0, terminalLicenseId: null, "
              "cashierName: Fatima)");
    EXPECT_EQ((CloseShift{150.5, std::nullopt}).toString(),
              "ShiftEvent.closeShift(actualClosingAmount: 150.5, notes: null)");
    EXPECT_EQ(LoadShiftSummary{}.toString(), "ShiftEvent.loadSummary()");
    EXPECT_EQ((AddCashTransaction{QStringLiteral("drop"), 50, QStringLiteral("safe")}).toString(),
              "ShiftEvent.addCashTransaction(type: drop, amount: 50.0, description: safe)");
}

}  // namespace
