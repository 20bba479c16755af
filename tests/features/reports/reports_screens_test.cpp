// The reports page over a small terminal database: what it reads and when, the shift it reports on,
// its prints and their failures.

#include <QApplication>

#include <gtest/gtest.h>

#include "../documents/presentation/fake_hardware_service.h"
#include "../selling/data/shift_test_support.h"
#include "core/i18n/app_translations.h"
#include "core/ui/filter_pills.h"
#include "core/ui/notice_queue.h"
#include "core/ui/stat_card.h"
#include "core/ui/stat_row.h"
#include "core/ui/status_views.h"
#include "core/ui/theme.h"
#include "features/reports/presentation/reports_page.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"

using namespace kv;

namespace {

// Fixture for the page tests. The base class supplies the store, the clock and the sell and open
// helpers. The members here are what the page's callbacks read when they run, so a test can change
// the receipt format or the printer after the page is open.
class ReportsScreenTest : public test::ShiftStoreTest {
protected:
    QWidget window;
    std::shared_ptr<test::FakeHardwareService> printer = std::make_shared<test::FakeHardwareService>();
    std::optional<ReceiptFormat> format = ReceiptFormat::mm58;  // none: the settings cannot be read

    void SetUp() override {
        connectTo(unreachableAddress());
        window.resize(1366, 768);
        window.show();
    }

    // The callbacks capture this and look at format and printer at each call, not when the page is
    // built. A page must therefore not call them once the fixture is gone, and each test closes
    // its page before it ends.
    ReportServices services() {
        return ReportServices{
            .database = db,
            .clock = clock,
            .zone = QTimeZone("Europe/Paris"),
            .receiptFormat =
                [this] {
                    if (!format) throw Exception(QStringLiteral("settings unreadable"));
                    return *format;
                },
            .hardware = [this]() -> std::shared_ptr<HardwareService> { return printer; },
            .settingsBranch = [] { return std::optional<QString>("Rabat"); },
        };
    }

    // Returns a page whose first read has finished. Without a shift bloc the page opens with no
    // shift to report on.
    ReportsPage* openPage(std::shared_ptr<ShiftBloc> shift = nullptr) {
        auto* page = ReportsPage::show(&window, std::move(shift), nullptr, services());
        settle(page);
        return page;
    }
    // Returns void because the ASSERT macros need it. A timeout leaves this helper only, and the
    // calling test runs on with the failure recorded.
    static void settle(ReportsPage* page) {
        ASSERT_TRUE(test::spinUntil([&] { return !page->isReading(); }));
    }
    // A missing row gives "(none)", so the comparison fails with a readable text instead of
    // dereferencing null.
    static QString card(ReportsPage* page, const char* row, int index) {
        auto* stats = page->findChild<ui::StatRow*>(QString::fromLatin1(row));
        return stats ? stats->value(index) : QStringLiteral("(none)");
    }
};

TEST_F(ReportsScreenTest, ReadsOnlyWhenTheViewPeriodOrDataChange) {
    sell("a", 30, "cash", std::nullopt);
    sell("b", 20, "card", std::nullopt, 2, Order::kSynced);
    ReportsPage* page = openPage();
    EXPECT_EQ(page->range(), ReportRange::shift);
    EXPECT_EQ(page->findChild<QWidget*>("periodChip")->property("text").toString(), kv::tr("range_shift"));
    EXPECT_FALSE(page->findChild<QWidget*>("shiftChip")->isVisibleTo(page));
    EXPECT_EQ(page->readsStarted(), 1);
    EXPECT_EQ(card(page, "summaryFigures", 0), "50.00 DH") << "sent sales count with those not yet sent";
    EXPECT_FALSE(page->findChild<ui::StatRow*>("cashFigures")->card(1)->isVisibleTo(page))
        << "no expected cash without a shift";

    // The cashiers tab costs the second read. Going back to the summary adds none, so the count
    // stays at 2.
    page->chooseTab(ReportTab::cashiers);
    settle(page);
    page->chooseTab(ReportTab::summary);
    settle(page);
    EXPECT_EQ(page->readsStarted(), 2) << "the summary's figures still hold";

    // Nothing on the page is touched here: the sale itself starts the third read, and the figure
    // goes from 50 to 55.
    sell("c", 5, "cash", std::nullopt, 3);
    settle(page);
    EXPECT_EQ(page->readsStarted(), 3);
    EXPECT_EQ(card(page, "summaryFigures", 0), "55.00 DH");
    page->close();
}

TEST_F(ReportsScreenTest, TheLatestPeriodWins) {
    sell("today", 30, "cash", std::nullopt);
    // Sales take their time from the clock, so moving it back three days and forward again leaves
    // 30 on today and 100 three days ago.
    clock->setNow(clock->now().addDays(-3));
    sell("earlier", 100, "cash", std::nullopt);
    clock->setNow(clock->now().addDays(3));
    ReportsPage* page = openPage();
    // The two choices follow each other without settling between them. Whatever the year's read
    // brings, 130 in all, must not replace today's 30.
    page->chooseRange(ReportRange::year);
    page->chooseRange(ReportRange::today);
    settle(page);
    ASSERT_TRUE(page->summary());
    EXPECT_DOUBLE_EQ(page->summary()->revenue, 30);
    EXPECT_EQ(card(page, "summaryFigures", 0), "30.00 DH");
    // Both sales must count here, 30 + 100 = 130, so the fixture's clock has to stand between
    // January 4 and 31, 2026.
    page->chooseDays({QDate(2026, 1, 1), QDate(2026, 1, 31)});
    settle(page);
    EXPECT_EQ(page->range(), ReportRange::custom);
    EXPECT_DOUBLE_EQ(page->summary()->revenue, 130);
    EXPECT_EQ(page->findChild<QWidget*>("periodChip")->property("text").toString(),
              QStringLiteral("Jan 1 \u2013 Jan 31, 2026"));
    page->close();
}

TEST_F(ReportsScreenTest, TheOpenShiftIsLiveAndItsExpectedCashIsTheDrawers) {
    auto bloc = std::make_shared<ShiftBloc>(store);
    const Shift shift = open(200);
    bloc->add(CheckActiveShift{4, 1});
    // The bloc answers later, so the test waits until its state holds the shift before a page is
    // opened on it.
    ASSERT_TRUE(test::spinUntil([&] { return bloc->state().activeShift.has_value(); }));
    sell("a", 25, "cash", Json{{"due", 20}});
    sell("b", 15, "cash", std::nullopt);
    clock->advance(std::chrono::minutes(5));
    ReportsPage* page = openPage(bloc);
    EXPECT_TRUE(page->findChild<QWidget*>("shiftChip")->isVisibleTo(page));
    EXPECT_EQ(page->findChild<ui::FilterPills*>("periods")->current(), "range_shift");
    // The opening 200, plus 5 paid on the first sale (25 less 20 due), plus 15 from the second,
    // makes 220. The due part never reached the drawer.
    EXPECT_EQ(card(page, "cashFigures", 1), "220.00 DH");
    EXPECT_EQ(card(page, "cashFigures", 2), "200.00 DH");
    EXPECT_EQ(page->cashierLabel(), "Nadia");
    EXPECT_EQ(page->branchLabel(), "Rabat");

    page->chooseRange(ReportRange::today);
    settle(page);
    // Expected cash belongs to a shift, so the card is hidden for a calendar period even while a
    // shift is open.
    EXPECT_FALSE(page->findChild<ui::StatRow*>("cashFigures")->card(1)->isVisibleTo(page));
    EXPECT_EQ(card(page, "cashFigures", 2), "200.00 DH");
    page->close();
    bloc->close();
}

TEST_F(ReportsScreenTest, PrintsAtTheReceiptWidthAndAFailedPrintShowsARedNotice) {
    sell("a", 30, "cash", Json{{"cashier", "Omar"}});
    ReportsPage* page = openPage();
    page->chooseTab(ReportTab::cashiers);
    settle(page);
    bool done = false, ok = false;
    // The signal reports failures as well as successes, so one wait on done serves all the prints
    // below. The lambda holds references to this test's locals.
    QObject::connect(page, &ReportsPage::printed, [&](ReportTab, bool success) {
        done = true;
        ok = success;
    });
    page->printCurrent();
    ASSERT_TRUE(test::spinUntil([&] { return done; }));
    EXPECT_TRUE(ok);
    ASSERT_EQ(printer->texts.size(), 1U);
    // Nine spaces before the fourteen characters of the title centre it on a line of 32.
    EXPECT_TRUE(printer->texts[0].first.startsWith("         CASHIER REPORT\n"));
    EXPECT_FALSE(printer->texts[0].second) << "the receipt printer, no printer named";

    // Copies the notice out of the queue, so no pointer into the queue is kept. Gives nothing when
    // no notice is showing.
    const auto notice = [&] {
        const ui::Notice* n = ui::NoticeQueue::of(page).current();
        return n ? std::optional(*n) : std::nullopt;
    };
    // The first pass fails before printing, as the format cannot be read; the second reads a4 and
    // the printer answers "paper out". The queue and done are reset each time, or the previous
    // pass would satisfy the checks.
    for (int failure = 0; failure < 2; ++failure) {
        ui::NoticeQueue::of(page).clear();
        done = false;
        format = failure == 0 ? std::nullopt : std::optional(ReceiptFormat::a4);
        printer->printFails = failure == 1 ? std::optional<QString>("paper out") : std::nullopt;
        page->printCurrent();
        ASSERT_TRUE(test::spinUntil([&] { return done; }));
        EXPECT_FALSE(ok);
        ASSERT_TRUE(notice());
        EXPECT_TRUE(notice()->text.startsWith("Printing error: ")) << notice()->text.toStdString();
        EXPECT_EQ(notice()->ground, QColor::fromRgba(ui::tokens::tone::danger));
    }
    page->close();
}

TEST_F(ReportsScreenTest, DuesAreTheSameForEveryPeriodAndAnEmptyPeriodOffersNoCashierPrint) {
    // The balances are written before the page opens, so its first read of the dues finds them: 40
    // + 120 = 160.
    db->connection().executeScript(
        "INSERT INTO customers (name, balance) VALUES ('Amina', 40), ('Karim', 120)");
    ReportsPage* page = openPage();
    page->chooseTab(ReportTab::customers);
    settle(page);
    EXPECT_EQ(card(page, "dueFigures", 2), "160.00 DH");
    const int reads = page->readsStarted();
    page->chooseRange(ReportRange::year);
    settle(page);
    EXPECT_EQ(page->readsStarted(), reads) << "the dues do not depend on the period";

    page->chooseTab(ReportTab::cashiers);
    settle(page);
    // The search starts at the cashiers view, so a print button belonging to another tab cannot be
    // found by mistake.
    auto* view = page->findChild<QWidget*>("view_cashiers");
    EXPECT_NE(view->findChild<ui::EmptyState*>("emptyState"), nullptr);
    EXPECT_EQ(view->findChild<QWidget*>("printReport"), nullptr);
    page->close();
}

}  // namespace
