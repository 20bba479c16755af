#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "core/i18n/locale_hook.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/auth/presentation/widgets/floating_notice.h"
#include "sign_in_fakes.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

class UserSelectionScreenTest : public ::testing::Test {
protected:
    test::SignInWindow w;
    std::shared_ptr<test::FakeDeviceRepository> device = std::make_shared<test::FakeDeviceRepository>();
    QPointer<UserSelectionScreen> screen;

    void SetUp() override {
        w.repo->users = {test::makeUser(1, "Amina Haddad", "branch_owner"),
                         test::makeUser(2, "Youssef", "cashier", "5678"),
                         test::makeUser(3, "  karim", std::nullopt)};
    }

    // Builds the screen as the gate does and lets it open (its sync starts once it is in place).
    void open() {
        const std::shared_ptr<Clock> clock(std::shared_ptr<void>(), &w.clock);
        screen = new UserSelectionScreen(&w.window, w.repo, device, clock);
        auto* layout = new QVBoxLayout(&w.window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        w.window.show();
        ASSERT_TRUE(test::spinUntil([&] { return w.repo->syncs == 1; }));
    }
    QStringList shownNames() const {
        QStringList names;
        for (auto* card : screen->cards()) names << card->user().name;
        return names;
    }
    QStringList notices(QWidget* host) const {
        QStringList out;
        for (auto* n : host->findChildren<FloatingNotice*>()) out << n->message();
        return out;
    }
};

TEST_F(UserSelectionScreenTest, OpensWithOneSyncAndShowsTheCachedUsersInOrder) {
    device->terminal = Terminal{.deviceName = "Caisse 1", .branchId = "12"};
    open();
    EXPECT_EQ(screen->body(), UserSelectionScreen::Body::Grid);
    EXPECT_EQ(shownNames(), (QStringList{"Amina Haddad", "Youssef", "  karim"}));
    EXPECT_EQ(screen->cards()[2]->initials(), "K");
    ASSERT_NE(screen->terminalChip(), nullptr);
    EXPECT_EQ(screen->terminalChip()->toolTip(), QString::fromUtf8("Caisse 1 · 12"));
    EXPECT_FALSE(screen->isSyncingPillShown());
    EXPECT_EQ(w.repo->syncs, 1);
}

TEST_F(UserSelectionScreenTest, WithoutATerminalRecordTheHeaderHasNoChip) {
    open();
    EXPECT_EQ(screen->terminalChip(), nullptr);
}

TEST_F(UserSelectionScreenTest, UsersAreReadAgainOnEveryState) {
    open();
    w.repo->users.append(test::makeUser(4, "Nadia", "waiter"));
    QTest::mouseClick(screen->syncAction(), Qt::LeftButton);
    EXPECT_EQ(w.repo->syncs, 2);
    EXPECT_EQ(shownNames().size(), 4);
}

TEST_F(UserSelectionScreenTest, FirstStartWithTheServerUnreachableShowsThePillThenTheEmptyState) {
    w.repo->users.clear();
    w.repo->syncTakes = 300ms;  // the sync ends without error and without users
    open();
    EXPECT_TRUE(screen->isSyncingPillShown());
    // Pressing a sync control while one runs starts a second one.
    QTest::mouseClick(screen->emptyStateSyncButton(), Qt::LeftButton);
    EXPECT_EQ(w.repo->syncs, 2);
    w.clock.advance(300ms);
    EXPECT_FALSE(screen->isSyncingPillShown());
    EXPECT_EQ(screen->body(), UserSelectionScreen::Body::Empty);
    EXPECT_TRUE(notices(&w.window).isEmpty());
}

TEST_F(UserSelectionScreenTest, FailedSyncShowsItsMessageAndKeepsTheCachedUsers) {
    w.repo->syncFails = ServerFailure("No terminal configuration is stored");
    open();
    EXPECT_EQ(notices(screen), QStringList{"No terminal configuration is stored"});
    EXPECT_EQ(screen->findChild<FloatingNotice*>()->ground(), QColor(0xFFEF4444));
    EXPECT_EQ(shownNames().size(), 3);
    EXPECT_FALSE(screen->isSyncingPillShown());
}

TEST_F(UserSelectionScreenTest, ACardClickAsksForThatUsersPinAndAWrongPinIsShownOnce) {
    open();
    auto* card = screen->cards()[1];
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    ASSERT_NE(screen->pinDialog(), nullptr);
    EXPECT_EQ(screen->pinDialog()->user().name, "Youssef");
    EXPECT_EQ(screen->pinDialog()->windowModality(), Qt::WindowModal);

    for (QChar d : QString("1111"))
        QTest::mouseClick(screen->pinDialog()->digitKey(d.digitValue()), Qt::LeftButton);
    w.clock.advance(120ms);
    // The dialog shows the wrong PIN; the screen adds no second notice of its own.
    EXPECT_EQ(notices(&w.window), QStringList{"Invalid PIN"});
    EXPECT_TRUE(notices(screen).isEmpty());
}

TEST_F(UserSelectionScreenTest, HoveringACardGrowsItAndLeavingShrinksIt) {
    open();
    auto* card = screen->cards()[0];
    QTest::mouseMove(card, card->rect().center());
    EXPECT_TRUE(card->isHovered());
    ASSERT_TRUE(test::spinUntil([&] { return qFuzzyCompare(card->currentScale(), 1.04); }, 1000));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card, &leave);
    EXPECT_FALSE(card->isHovered());
    ASSERT_TRUE(test::spinUntil([&] { return qFuzzyCompare(card->currentScale(), 1.0); }, 1000));
}

TEST_F(UserSelectionScreenTest, TextsAreReadAgainWhenTheLanguageChanges) {
    open();
    EXPECT_EQ(screen->syncAction()->toolTip(), "Sync Users");
    EXPECT_EQ(screen->emptyStateSyncButton()->text(), "Sync Users");
    localeHook() = [] { return std::optional<QString>("fr"); };
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(screen, &change);
    localeHook() = nullptr;
    EXPECT_EQ(screen->syncAction()->toolTip(), QString::fromUtf8("Synch. utilisateurs"));
    EXPECT_EQ(screen->emptyStateSyncButton()->text(), QString::fromUtf8("Synch. utilisateurs"));
}

TEST(UserSelectionGridTest, AsManyColumnsAsFitTilesOfAtMost200) {
    const std::vector<std::pair<int, int>> cases = {{150, 1}, {200, 1},  {201, 2},  {420, 2},
                                                    {421, 3}, {1286, 6}, {1300, 6}, {1301, 7}};
    for (const auto& [width, columns] : cases) {
        EXPECT_EQ(UserSelectionScreen::columnsFor(width), columns) << width;
        const double tile = (width - (columns - 1) * 20.0) / columns;
        EXPECT_LE(tile, 200.0) << width;
        if (columns > 1) {
            const double fewer = (width - (columns - 2) * 20.0) / (columns - 1);
            EXPECT_GT(fewer, 200.0) << width << ": one column fewer would have done";
        }
    }
}

}  // namespace
