/*
 * Exercises the register's forms for opening with a float, closing with a count and recording a
 * cash movement, by typing and clicking in a shown window. Callbacks given to the forms store the
 * amounts they receive in local variables, so a test compares what was handed over as well as what
 * is displayed. Money fields get attention of their own, since a lone point opens the register
 * with 0 but is refused as a cash movement. One test also changes the language and layout
 * direction of the whole process while it checks the opening screen at several sizes.
 */
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "../scripted_shift_repository.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/ui/chip.h"
#include "core/ui/notice_queue.h"
#include "core/ui/text_field.h"
#include "features/selling/presentation/dialogs/cash_transaction_dialog.h"
#include "features/selling/presentation/dialogs/close_register_dialog.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "test_env.h"
#include "widget_steps.h"

using namespace kv;
using kv::test::noticesOf;
using kv::test::type;

namespace {

// Types `text` at the end of the field, one key at a time, as a user would.
class RegisterDialogs : public ::testing::Test {
protected:
    QWidget window;
    void SetUp() override {
        window.resize(1000, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// ---- Amount fields ----

TEST_F(RegisterDialogs, AmountFieldsKeepOnlyTheLeadingMoneyRun) {
    // A row places the text and the cursor itself instead of using type(), which would first move
    // the cursor to the end and rule out typing between the digits.
    struct Case {
        const char* start;
        int cursor;  // -1: at the end
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"12", 1, "a", "1"},  // "1a2": a letter between digits cuts the text there
        {"12", 1, "-", "1"},  // so does a minus sign
        {"12", 0, "a", ""},   // one in front of the digits leaves nothing
        {"5", 0, "-", ""},        {"12.34", -1, "5", "12.34"},  // a third decimal changes nothing
        {"1.2", -1, ".", "1.2"},                                // nor a second point
        {"12", -1, "x", "12"},                                  // nor a letter at the end
        {"", -1, "12.5", "12.5"}, {"", -1, ".5", ".5"},
    };
    // Lives on the stack although the window is its parent: the test body ends before the
    // fixture's window is destroyed, and the form's destructor takes it off the parent's list, so
    // it is destroyed only once.
    OpenRegisterDialog form(QStringLiteral("Fatima"), QStringLiteral("Atlas"), QStringLiteral("DH"), {},
                            &window);
    form.show();
    ASSERT_TRUE(test::waitTakesKeys(&form));
    for (const auto& c : cases) {
        QLineEdit* field = form.amountField();
        field->setText(QString::fromLatin1(c.start));
        field->setFocus();
        // Set after setText(), which moves the cursor to the end. Keys then arrive one at a time,
        // so 12.5 passes through "12." on the way and the field has to accept such a half-typed
        // amount.
        field->setCursorPosition(c.cursor < 0 ? int(field->text().size()) : c.cursor);
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.kept))
            << c.start << " + " << c.typed << " at " << c.cursor;
    }
}

// ---- Opening ----

TEST_F(RegisterDialogs, TheOpenRegisterFormOffersPresetsAndOpensWithWhateverItReads) {
    std::vector<double> opened;
    OpenRegisterDialog form(
        QStringLiteral("Fatima"), QStringLiteral("Atlas"), QStringLiteral("DH"),
        [&](double amount) { opened.push_back(amount); }, &window);
    form.show();
    EXPECT_EQ(form.amountField()->text(), "0.00");
    QStringList labels;
    for (auto* chip : form.presetChips()) labels << chip->text();
    EXPECT_EQ(labels, (QStringList{kv::tr("no_float"), "100 DH", "200 DH", "500 DH", "1000 DH", "2000 DH"}));

    QTest::mouseClick(form.presetChips()[3], Qt::LeftButton);
    EXPECT_EQ(form.amountField()->text(), "500.00");
    EXPECT_TRUE(opened.empty()) << "a chip confirms nothing";
    QTest::mouseClick(form.presetChips()[0], Qt::LeftButton);
    EXPECT_EQ(form.amountField()->text(), "0.00");

    // Three ways to confirm: Return, the button and a direct call. The form stays usable after
    // each, and both empty text and a lone point read as 0.
    form.amountField()->setText(QString());
    ASSERT_TRUE(test::waitTakesKeys(&form));
    QTest::keyClick(form.amountField(), Qt::Key_Return);
    form.amountField()->setText(QStringLiteral("."));
    QTest::mouseClick(form.openButton(), Qt::LeftButton);
    form.amountField()->setText(QStringLiteral("250.5"));
    form.confirm();
    EXPECT_EQ(opened, (std::vector<double>{0, 0, 250.5}));
}

// In a window as low as a small till's, in every language, the open-register screen shows each
// preset chip and both buttons whole (its badge goes); a taller window keeps the badge.
TEST_F(RegisterDialogs, TheOpenRegisterScreenKeepsItsChipsAndButtonsWholeInALowWindow) {
    struct Case {
        QSize size;
        const char* language;
        bool badge;
    };
    const Case cases[] = {
        {{1024, 600}, "en", false}, {{1024, 600}, "fr", false}, {{1024, 600}, "ar", false},
        {{1366, 768}, "fr", true},  {{1920, 1080}, "ar", true},
    };
    // The locale hook and the layout direction belong to the whole process, so the values found
    // here are put back after the loop; otherwise later tests would run with the last case's
    // Arabic.
    const LocaleHook keptHook = localeHook();
    const Qt::LayoutDirection keptDirection = QGuiApplication::layoutDirection();
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 %3")
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .arg(QString::fromLatin1(c.language))
                         .toStdString());
        const QString language = QString::fromLatin1(c.language);
        // Captures a copy of the language, because the hook stays installed after this turn's
        // variable is gone. Locale and direction are both set before the screen is built.
        localeHook() = [language] { return std::optional<QString>(language); };
        QGuiApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft
                                                                            : Qt::LeftToRight);
        OpenRegisterScreen screen(QStringLiteral("Fatima Zahra Idrissi"), QStringLiteral("Casablanca Maarif"),
                                  QStringLiteral("DH"), {}, nullptr, [] {});
        screen.resize(c.size);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        QCoreApplication::processEvents();
        // A window system may give a different size from the one asked for; the checks below would
        // then say nothing about this case.
        ASSERT_EQ(screen.size(), c.size);
        OpenRegisterDialog* form = screen.form();
        EXPECT_EQ(form->badgeShown(), c.badge);
        std::vector<QWidget*> whole{form->openButton(), form->switchUserButton(), form->amountField()};
        for (ui::Chip* chip : form->presetChips()) whole.push_back(chip);
        for (QWidget* widget : whole) {
            // visibleRegion() is what remains after clipping by the parents. If it spans the
            // widget's full rectangle nothing is cut off; a hidden widget has an empty region and
            // fails too.
            EXPECT_EQ(widget->visibleRegion().boundingRect(), widget->rect())
                << widget->objectName().toStdString() << " is cut";
        }
    }
    localeHook() = keptHook;
    QGuiApplication::setLayoutDirection(keptDirection);
}

// ---- Closing ----

TEST_F(RegisterDialogs, WithoutASummaryTheCloseFormComparesWithTheOpeningAmount) {
    Shift shift = test::ScriptedShiftRepository::openShiftRecord(7, 4, 100);
    std::vector<std::pair<double, std::optional<QString>>> closes;
    QPointer<CloseRegisterDialog> dialog = new CloseRegisterDialog(
        &window, shift, std::nullopt, QStringLiteral("DH"),
        [&](double amount, std::optional<QString> notes) { closes.emplace_back(amount, notes); });
    dialog->open();
    EXPECT_TRUE(dialog->summaryRows().isEmpty());
    // With no summary the expected cash is the opening 100, which also fills the count, so the
    // form starts balanced.
    EXPECT_EQ(dialog->countedField()->text(), "100.00");
    EXPECT_EQ(dialog->differenceText(), "Balanced \u2713");

    struct Case {
        const char* counted;
        const char* line;
    };
    // The difference is the count minus 100: 95 gives -5, 100.01 is over by 0.01, and an empty
    // count reads as 0 and is short by the whole 100. The last row puts 100 back, which the first
    // close below sends.
    for (const auto& c : {Case{"95", "Short by 5.00 DH"}, Case{"100.01", "Over by 0.01 DH"},
                          Case{"", "Short by 100.00 DH"}, Case{"100", "Balanced \u2713"}}) {
        dialog->countedField()->clear();
        type(dialog->countedField(), c.counted);
        EXPECT_EQ(dialog->differenceText(), QString::fromUtf8(c.line)) << c.counted;
    }

    // Notes made of blanks alone are handed over as no notes; others lose their outer blanks.
    // Return in the count field confirms like the button, and two closes arrive because the form
    // does not finish itself.
    dialog->notesField()->setPlainText(QStringLiteral("   "));
    QTest::keyClick(dialog->countedField(), Qt::Key_Return);
    dialog->countedField()->clear();
    dialog->notesField()->setPlainText(QStringLiteral("  one note short "));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[0], (std::pair<double, std::optional<QString>>{100, std::nullopt}));
    EXPECT_EQ(closes[1], (std::pair<double, std::optional<QString>>{0, QStringLiteral("one note short")}));
    EXPECT_FALSE(dialog->isFinished()) << "the host closes it";

    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isFinished());
    EXPECT_EQ(closes.size(), 2u) << "cancel sends nothing";
}

TEST_F(RegisterDialogs, TheCloseFormsSummaryCardAndAFreshSummary) {
    // 200 opening less 50 of drops is the expected 150. Cash sales of 0 keep their row. Total
    // sales add up the payment methods, 300 + 40.5 = 340.50, but the order count of 7 is not the
    // sum of theirs, 12 + 3.
    ShiftSummary summary = test::makeSummary(150, 50);
    summary.cashRefunds = 0;
    summary.cashPayouts = 0;
    summary.cashSales = 0;
    summary.ordersByPaymentMethod = {{QStringLiteral("cash"), {12, 300}},
                                     {QStringLiteral("card"), {3, 40.5}}};
    auto* dialog = new CloseRegisterDialog(&window, test::ScriptedShiftRepository::openShiftRecord(7, 4, 200),
                                           summary, QStringLiteral("DH"), {});
    dialog->open();
    EXPECT_EQ(dialog->summaryRows(),
              (QStringList{
                  kv::tr("duration_label") + ": 125 min", kv::tr("orders_count_label") + ": 7",
                  kv::tr("opening_float_label") + ": 200.00 DH", kv::tr("cash_sales_label") + ": +0.00 DH",
                  kv::tr("cash_drops_label") + ": -50.00 DH", kv::tr("expected_cash_label") + ": 150.00 DH",
                  kv::tr("total_sales_label") + ": 340.50 DH", "CASH (12): 300.00 DH", "CARD (3): 40.50 DH"}))
        << "refunds and payouts of 0 are left out";
    EXPECT_EQ(dialog->countedField()->text(), "150.00");

    // A fresh summary before the cashier types: the count follows it, still selected as the form
    // opened, so that the first key typed replaces it.
    EXPECT_EQ(dialog->countedField()->selectedText(), "150.00");
    dialog->setSummary(test::makeSummary(180));
    EXPECT_EQ(dialog->countedField()->selectedText(), "180.00");
    // Sends the keys directly: type() would call end(false), which drops the selection, and the
    // keys would land behind 180.00 instead of replacing it.
    QTest::keyClicks(dialog->countedField(), "16");
    EXPECT_EQ(dialog->countedField()->text(), "16");

    dialog->countedField()->clear();
    type(dialog->countedField(), "160");
    // The new summary still moves the expected cash after typing: 160 - 170 is short by 10.
    dialog->setSummary(test::makeSummary(170));
    EXPECT_EQ(dialog->countedField()->text(), "160") << "what was typed stays";
    EXPECT_EQ(dialog->differenceText(), "Short by 10.00 DH");
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isFinished());
}

// ---- Cash movements ----

TEST_F(RegisterDialogs, ACashMovementNeedsAnAmountAboveZero) {
    std::vector<std::tuple<QString, double, std::optional<QString>>> recorded;
    QPointer<CashTransactionDialog> dialog = new CashTransactionDialog(
        &window, QStringLiteral("DH"), [&](QString type, double amount, std::optional<QString> description) {
            recorded.emplace_back(type, amount, description);
        });
    dialog->open();
    EXPECT_EQ(dialog->type(), "drop");
    EXPECT_EQ(dialog->hintText(), kv::tr("cash_drop_hint"));

    // Unlike the opening form, which takes empty text and a point as 0, this one refuses both and
    // stays open for a correction.
    for (const char* amount : {"", "0", "0.00", "."}) {
        dialog->amountField()->setText(QString::fromLatin1(amount));
        QTest::mouseClick(dialog->recordButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isFinished()) << amount;
    }
    EXPECT_TRUE(recorded.empty());
    EXPECT_TRUE(noticesOf(&window).contains(kv::tr("enter_valid_amount")));

    // Switching the type keeps what was typed and swaps the hint.
    dialog->amountField()->setText(QStringLiteral("0.01"));
    // Blanks alone count as no description, which the recorded tuple shows as an empty optional.
    // The 0.01 above is the smallest amount over zero that two decimals can hold.
    dialog->descriptionField()->setText(QStringLiteral("   "));
    QTest::mouseClick(dialog->payoutChip(), Qt::LeftButton);
    EXPECT_EQ(dialog->type(), "payout");
    EXPECT_EQ(dialog->hintText(), kv::tr("cash_payout_hint"));
    EXPECT_EQ(dialog->amountField()->text(), "0.01");
    QTest::mouseClick(dialog->recordButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isFinished());
    // A second click on the finished dialog must not record the same movement again.
    QTest::mouseClick(dialog->recordButton(), Qt::LeftButton);
    ASSERT_EQ(recorded.size(), 1u) << "handed over once";
    EXPECT_EQ(recorded[0], std::make_tuple(QStringLiteral("payout"), 0.01, std::optional<QString>()));
}

TEST_F(RegisterDialogs, CancellingACashMovementRecordsNothing) {
    int recorded = 0;
    QPointer<CashTransactionDialog> dialog = new CashTransactionDialog(
        &window, QStringLiteral("DH"), [&](QString, double, std::optional<QString>) { ++recorded; });
    dialog->open();
    // 50 is a valid amount, so nothing being recorded is due to Escape and not to a refused
    // amount.
    dialog->amountField()->setText(QStringLiteral("50"));
    ASSERT_TRUE(test::waitTakesKeys(dialog));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isFinished());
    EXPECT_EQ(recorded, 0);
}

}  // namespace
