/*
 * Drives the user selection screen in a real Qt window, with in-memory repositories behind it and
 * a clock that the test moves by hand. A test first sets what the repositories will answer, then
 * calls open(), because building the screen starts the first sync. Clicks then go to the toolbar,
 * the empty state or the grid, and the outcome is read from the screen, the repository's sync
 * counter and the window's queued notices. The column test at the end stands apart and checks the
 * grid's arithmetic without a screen.
 */
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "core/i18n/locale_hook.h"
#include "core/ui/grid_view.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "sign_in_fakes.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

class UserSelectionScreenTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the window, its clock and its repository outlast
    // the other two members.
    test::SignInWindow w;
    std::shared_ptr<test::FakeDeviceRepository> device = std::make_shared<test::FakeDeviceRepository>();
    // Null until open() runs. The window owns the screen as its parent, so the fixture never
    // deletes it.
    QPointer<UserSelectionScreen> screen;

    void SetUp() override {
        // Rows 0 to 2 in this order. Users 1 and 3 take makeUser's default PIN, Youssef has his
        // own, and the third has leading blanks and no role to cover those edge cases.
        w.repo->users = {test::makeUser(1, "Amina Haddad", "branch_owner"),
                         test::makeUser(2, "Youssef", "cashier", "5678"),
                         test::makeUser(3, "  karim", std::nullopt)};
    }

    // Builds the screen as the gate does and lets it open (its sync starts once it is in place).
    void open() {
        // An aliasing pointer with an empty owner: it points at the window's clock but never
        // deletes it. The clock must therefore outlive the screen, which holds because
        // SignInWindow declares it before the window.
        const std::shared_ptr<Clock> clock(std::shared_ptr<void>(), &w.clock);
        screen = new UserSelectionScreen(&w.window, w.repo, device, clock);
        auto* layout = new QVBoxLayout(&w.window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        w.window.show();
        // The fake counts a sync as it starts, so open() returns while a slow sync is still
        // running. A failed ASSERT here leaves open() but not the test that called it.
        ASSERT_TRUE(test::spinUntil([&] { return w.repo->syncs == 1; }));
    }
    QStringList shownNames() const {
        QStringList names;
        for (const User& user : screen->users()->users()) names << user.name;
        return names;
    }
    QStringList notices() { return test::notices(&w.window); }
    // Where a card is, in the grid's viewport.
    QPoint cardCentre(int row) { return screen->grid()->visualRect(screen->users()->index(row)).center(); }
};

TEST_F(UserSelectionScreenTest, OpensWithOneSyncAndShowsTheCachedUsersInOrder) {
    device->terminal = Terminal{.deviceName = "Caisse 1", .branchId = "12"};
    open();
    EXPECT_EQ(screen->body(), UserSelectionScreen::Body::Grid);
    EXPECT_EQ(shownNames(), (QStringList{"Amina Haddad", "Youssef", "  karim"}));
    // The model keeps the name's leading blanks, as the line above shows, while the initials skip
    // them: "  karim" gives "K".
    EXPECT_EQ(userInitials(screen->users()->user(2).name), "K");
    ASSERT_NE(screen->terminalChip(), nullptr);
    // syncTakes is zero by default, so the sync has ended without any move of the clock.
    EXPECT_FALSE(screen->isSyncingPillShown());
    EXPECT_EQ(w.repo->syncs, 1);
}

// The header names the terminal and its branch by name, never by the branch's id; with no name
// known, the branch is left out.
TEST_F(UserSelectionScreenTest, TheHeaderNamesTheBranchNeverItsId) {
    device->terminal = Terminal{.deviceName = "Caisse 1", .branchId = "12"};
    open();
    ASSERT_NE(screen->terminalChip(), nullptr);
    // Looks the chip up again on each call, so the lambda also holds if the header replaces it.
    // isVisibleTo asks whether a label would show within the chip, which leaves out hidden labels
    // whatever the state of the window.
    const auto chipTexts = [&] {
        QStringList texts;
        for (auto* label : screen->terminalChip()->findChildren<QLabel*>()) {
            if (label->isVisibleTo(screen->terminalChip()) && !label->text().isEmpty())
                texts << label->text();
        }
        return texts;
    };
    EXPECT_EQ(screen->terminalChip()->toolTip(), "Caisse 1");
    EXPECT_EQ(chipTexts(), QStringList{"Caisse 1"});

    // The branch name travels with the users, so changing it in the repository shows nothing until
    // the next sync makes the screen read them again.
    for (User& user : w.repo->users) user.branchName = QStringLiteral("Atlas Market Maarif");
    QTest::mouseClick(screen->syncAction(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return chipTexts().size() == 2; }));
    EXPECT_EQ(chipTexts(), (QStringList{"Caisse 1", "Atlas Market Maarif"}));
    EXPECT_EQ(screen->terminalChip()->toolTip(), QString::fromUtf8("Caisse 1 · Atlas Market Maarif"));
    EXPECT_FALSE(chipTexts().contains("12"));
}

TEST_F(UserSelectionScreenTest, WithoutATerminalRecordTheHeaderHasNoChip) {
    open();
    EXPECT_EQ(screen->terminalChip(), nullptr);
}

TEST_F(UserSelectionScreenTest, UsersAreReadAgainOnEveryState) {
    open();
    // Added after the screen has read its users, so the fourth name can come from a new read
    // alone.
    w.repo->users.append(test::makeUser(4, "Nadia", "waiter"));
    QTest::mouseClick(screen->syncAction(), Qt::LeftButton);
    EXPECT_EQ(w.repo->syncs, 2);
    EXPECT_EQ(shownNames().size(), 4);
}

TEST_F(UserSelectionScreenTest, FirstStartWithTheServerUnreachableShowsThePillThenTheEmptyState) {
    w.repo->users.clear();
    // The wait is on the fake clock, so the sync stays open until the test advances it and the
    // pill can be checked at leisure.
    w.repo->syncTakes = 300ms;  // the sync ends without error and without users
    w.repo->syncOutcome = UserSyncOutcome::Offline;
    open();
    EXPECT_TRUE(screen->isSyncingPillShown());
    // Pressing a sync control while one runs starts no second request.
    QTest::mouseClick(screen->emptyStateSyncButton(), Qt::LeftButton);
    QTest::mouseClick(screen->syncAction(), Qt::LeftButton);
    // The one sync is the one open() waited for; both clicks joined it.
    EXPECT_EQ(w.repo->syncs, 1);
    w.clock.advance(300ms);
    EXPECT_FALSE(screen->isSyncingPillShown());
    EXPECT_EQ(screen->body(), UserSelectionScreen::Body::Empty);
    EXPECT_EQ(notices(), QStringList{"You are offline"}) << "the taps are answered by the sync that ran";
}

TEST_F(UserSelectionScreenTest, ASyncTheUserStartsTellsHowItEnded) {
    open();  // the sync on opening tells nothing when it works
    EXPECT_TRUE(notices().isEmpty());
    struct Case {
        UserSyncOutcome outcome;
        QString notice;
    };
    for (const Case& c :
         {Case{UserSyncOutcome::Updated, "Synced"}, Case{UserSyncOutcome::Offline, "You are offline"}}) {
        // notices() returns the shown notice and the waiting ones, so without this a round would
        // also see the text of the round before.
        ui::NoticeQueue::of(&w.window).clear();
        w.repo->syncOutcome = c.outcome;
        QTest::mouseClick(screen->syncAction(), Qt::LeftButton);
        EXPECT_EQ(notices(), QStringList{c.notice});
    }
    ui::NoticeQueue::of(&w.window).clear();
    // The fake throws before it looks at syncOutcome, so the outcome left by the loop plays no
    // part here.
    w.repo->syncFails = ServerFailure("Failed to sync users");
    QTest::mouseClick(screen->syncAction(), Qt::LeftButton);
    EXPECT_EQ(notices(), QStringList{"Failed to sync users"}) << "a failure shows once, in red";

    // The notice tells that the sync ended, not that users are synced ones.
    const LocaleHook kept = localeHook();
    w.repo->syncFails.reset();
    w.repo->syncOutcome = UserSyncOutcome::Updated;
    for (const auto& [language, notice] :
         {std::pair{"fr", "Synchronisation terminée"}, {"ar", "تمت المزامنة"}}) {
        // A string of its own, captured by value, because the hook is called after this statement,
        // whenever a text is looked up.
        const QString code = QString::fromLatin1(language);
        localeHook() = [code] { return std::optional(code); };
        ui::NoticeQueue::of(&w.window).clear();
        QTest::mouseClick(screen->syncAction(), Qt::LeftButton);
        EXPECT_EQ(notices(), QStringList{QString::fromUtf8(notice)}) << language;
    }
    localeHook() = kept;
}

TEST_F(UserSelectionScreenTest, FailedSyncShowsItsMessageAndKeepsTheCachedUsers) {
    // Set before open(), so the opening sync itself fails. Unlike one that works, it does tell the
    // user.
    w.repo->syncFails = ServerFailure("No terminal configuration is stored");
    open();
    EXPECT_EQ(notices(), QStringList{"No terminal configuration is stored"});
    EXPECT_EQ(ui::NoticeQueue::of(&w.window).current()->ground, QColor(0xFFEF4444));
    EXPECT_EQ(shownNames().size(), 3);
    EXPECT_FALSE(screen->isSyncingPillShown());
}

TEST_F(UserSelectionScreenTest, ACardClickAsksForThatUsersPinAndAWrongPinIsShownOnce) {
    open();
    // Cards are rows of a view and not widgets, so the click goes to the viewport at the row's
    // centre. Row 1 is Youssef, whose PIN is not the 1111 entered below.
    QTest::mouseClick(screen->grid()->viewport(), Qt::LeftButton, {}, cardCentre(1));
    ASSERT_NE(screen->pinDialog(), nullptr);
    EXPECT_EQ(screen->pinDialog()->user().name, "Youssef");
    EXPECT_TRUE(screen->pinDialog()->isVisible());

    for (QChar d : QString("1111"))
        QTest::mouseClick(screen->pinDialog()->digitKey(d.digitValue()), Qt::LeftButton);
    // The dialog waits this long after the fourth digit before sending. loginTakes is zero, so the
    // refusal arrives within the same advance.
    w.clock.advance(120ms);
    // The dialog shows the wrong PIN; the screen adds no second notice of its own.
    EXPECT_EQ(notices(), QStringList{"Invalid PIN"});
}

TEST_F(UserSelectionScreenTest, HoveringACardGrowsItAndLeavingShrinksIt) {
    open();
    auto* grid = screen->grid();
    const QModelIndex first = screen->users()->index(0);
    QTest::mouseMove(grid->viewport(), cardCentre(0));
    EXPECT_EQ(grid->hoveredIndex(), first);
    // The growth runs while the event loop spins, not on the fake clock, hence a wait with a
    // limit.
    ASSERT_TRUE(test::spinUntil([&] { return grid->hoverProgress(first) == 1.0; }, 1000));
    // Sent by hand so the test does not depend on where the real pointer is. The hovered index
    // clears at once, while the progress takes time to fall back to 0.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(grid->viewport(), &leave);
    EXPECT_FALSE(grid->hoveredIndex().isValid());
    ASSERT_TRUE(test::spinUntil([&] { return grid->hoverProgress(first) == 0.0; }, 1000));
}

TEST_F(UserSelectionScreenTest, TextsAreReadAgainWhenTheLanguageChanges) {
    open();
    EXPECT_EQ(screen->syncAction()->toolTip(), "Sync Users");
    EXPECT_EQ(screen->emptyStateSyncButton()->text(), "Sync Users");
    localeHook() = [] { return std::optional<QString>("fr"); };
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(screen, &change);
    // sendEvent has already returned, so the French texts checked below are those the widgets took
    // during the event. Clearing the hook first also keeps it from leaking into other tests if a
    // check fails.
    localeHook() = nullptr;
    EXPECT_EQ(screen->syncAction()->toolTip(), QString::fromUtf8("Synch. utilisateurs"));
    EXPECT_EQ(screen->emptyStateSyncButton()->text(), QString::fromUtf8("Synch. utilisateurs"));
}

// With 20 between tiles, n columns fit once (width + 20) / 220 is at most n. Width 420 gives
// exactly 2, 421 just over 2 and so 3; likewise 1300 gives 6 and 1301 gives 7.
TEST(UserSelectionGridTest, AsManyColumnsAsFitTilesOfAtMost200) {
    const std::vector<std::pair<int, int>> cases = {{150, 1}, {200, 1},  {201, 2},  {420, 2},
                                                    {421, 3}, {1286, 6}, {1300, 6}, {1301, 7}};
    for (const auto& [width, columns] : cases) {
        EXPECT_EQ(ui::GridView::columnsFor(width, {}), columns) << width;
        const double tile = (width - (columns - 1) * 20.0) / columns;
        EXPECT_LE(tile, 200.0) << width;
        // Proves the count is the smallest possible: at 421, two columns would be (421 - 20) / 2 =
        // 200.5 wide, over the limit. One column has no smaller count, and the division would be
        // by zero.
        if (columns > 1) {
            const double fewer = (width - (columns - 2) * 20.0) / (columns - 1);
            EXPECT_GT(fewer, 200.0) << width << ": one column fewer would have done";
        }
    }
}

}  // namespace
