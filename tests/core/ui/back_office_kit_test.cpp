/*
 * Exercises the back-office widgets from the outside: they are built, clicked, typed into or
 * resized, and then asked for their state, geometry, signals or painted pixels. A test that needs
 * the screen opens a Window first and usually makes it the parent, which then deletes the widget.
 * Several tests turn the event loop before they read sizes, since Qt lays out and paints through
 * posted events. Signal spies are created before the input they count. Tests that replace the
 * global locale hook keep the old one and put it back at their end, because later tests share it.
 */
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/collections/record_table_model.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/ui/button.h"
#include "core/ui/choice_chip.h"
#include "core/ui/date_picker.h"
#include "core/ui/editor_dialog.h"
#include "core/ui/filter_pills.h"
#include "core/ui/flow_layout.h"
#include "core/ui/form.h"
#include "core/ui/item_row.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/painting.h"
#include "core/ui/radio_row.h"
#include "core/ui/record_table_view.h"
#include "core/ui/role_card.h"
#include "core/ui/row_list.h"
#include "core/ui/search_field.h"
#include "core/ui/side_nav_page.h"
#include "core/ui/sliding_panel.h"
#include "core/ui/stat_card.h"
#include "core/ui/stat_row.h"
#include "core/ui/status_badge.h"
#include "core/ui/text_field.h"
#include "core/ui/toggle.h"
#include "drawn_texts.h"
#include "fake_clock.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

// A shown window to put parts in.
struct Window {
    QWidget widget;
    // isVisible() is true only below a shown window, and a screen grab needs one that is exposed,
    // so both happen here. A constructor cannot use ASSERT, which returns from the function; a
    // window that does not get exposed is recorded as a failure and the test goes on.
    explicit Window(QSize size = {1100, 700}) {
        widget.resize(size);
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }
};

// ---- Status badges ----

TEST(StatusBadgeTest, FromStatusTakesItsColoursFromTheOneStatusTable) {
    const auto& green = ui::roles::tones::success;
    const auto& amber = ui::roles::tones::warning;
    const auto& red = ui::roles::tones::danger;
    const auto& blue = ui::roles::tones::info;
    const auto& grey = ui::roles::tones::neutral;
    struct Case {
        const char* status;
        ui::roles::ToneColors colors;
        const char* shown;
    };
    // Each row gives the status, the tone expected and the text on the badge. The near misses
    // matter most: "refund" is not "refunded" and "paid " has a blank too many, so both fall to
    // grey instead of borrowing a colour.
    const Case cases[] = {
        {"active", green, "Active"},
        {"open", green, "Open"},
        {"completed", green, "Completed"},
        {"paid", green, "Paid"},
        {"received", green, "Received"},
        {"approved", green, "Approved"},
        {"synced", green, "Synced"},
        {"accepted", green, "Accepted"},
        {"pending", amber, "Pending"},
        {"draft", amber, "Draft"},
        {"partial", amber, "Partial"},
        {"sent", amber, "Sent"},
        {"inactive", red, "Inactive"},
        {"cancelled", red, "Cancelled"},
        {"closed", red, "Closed"},
        {"refunded", red, "Refunded"},
        {"overdue", red, "Overdue"},
        {"unpaid", red, "Unpaid"},
        {"rejected", red, "Rejected"},
        {"expired", red, "Expired"},
        {"converted", blue, "Converted"},
        // Compared lower-cased and whole; shown as given, its first letter upper-cased.
        {"PAID", green, "PAID"},
        {"Overdue", red, "Overdue"},
        {"refund", grey, "Refund"},
        {"paid ", grey, "Paid "},
        {"", grey, ""},
        {"ملغى", grey, "ملغى"},
    };
    for (const Case& c : cases) {
        // fromStatus() is given no parent for the badge, so the test has to own it. Its QColor is
        // compared through rgba() because the tone table holds plain colour numbers.
        std::unique_ptr<ui::StatusBadge> badge(ui::StatusBadge::fromStatus(QString::fromUtf8(c.status)));
        EXPECT_EQ(badge->ink().rgba(), c.colors.ink) << c.status;
        EXPECT_EQ(badge->ground().rgba(), c.colors.container) << c.status;
        EXPECT_EQ(badge->shownText(), QString::fromUtf8(c.shown)) << c.status;
    }
}

TEST(StatusBadgeTest, AStatusWordReadsInTheShopsLanguageAndKeepsItsColours) {
    // The hook is global. The checks below are EXPECTs, which do not leave the test early, so the
    // line that puts it back is reached even after a failure; an ASSERT here could skip it and
    // leave the next tests in another language.
    const LocaleHook kept = localeHook();
    struct Case {
        const char* language;
        const char* status;
        const char* shown;
    };
    // The shown word follows the case of the given one: "paid" gives "Payé", "PAID" gives "PAYÉ"
    // and "Overdue" gives "En retard". A word without a translation, such as "refund", is shown as
    // given with its first letter raised, and an empty status stays empty.
    const Case cases[] = {
        {"fr", "paid", "Payé"},         {"fr", "PAID", "PAYÉ"},     {"fr", "Overdue", "En retard"},
        {"fr", "OVERDUE", "EN RETARD"}, {"fr", "unpaid", "Impayé"}, {"fr", "partial", "Partiel"},
        {"fr", "active", "Actif"},      {"ar", "paid", "مدفوع"},    {"ar", "OVERDUE", "متأخر"},
        {"ar", "inactive", "غير نشط"},  {"fr", "refund", "Refund"}, {"ar", "", ""},
    };
    for (const Case& c : cases) {
        localeHook() = [language = QString::fromLatin1(c.language)] { return std::optional(language); };
        std::unique_ptr<ui::StatusBadge> badge(ui::StatusBadge::fromStatus(QString::fromUtf8(c.status)));
        EXPECT_EQ(badge->shownText(), QString::fromUtf8(c.shown)) << c.language << " " << c.status;
        EXPECT_EQ(ui::statusText(QString::fromUtf8(c.status)), QString::fromUtf8(c.shown));
        // The colours follow the word, not the words shown.
        EXPECT_EQ(badge->ink().rgba(), ui::statusColors(statusToneOf(QString::fromUtf8(c.status))).ink);
    }
    localeHook() = kept;
}

TEST(OutcomeNoticeTest, AChangeKeptOfflineIsOrangeAndNeverSaysItWasDone) {
    const QString updated = QStringLiteral("Unit updated successfully");
    struct Case {
        ListOutcome outcome;
        QRgb ground;
        QString text;
    };
    // An update that is only queued gets the queued ground and the offline text, though a success
    // text was passed in; a failure shows its own message. The success text is therefore used for
    // a finished change alone.
    const Case cases[] = {
        {{ListAction::update, ListOutcome::Kind::done, {}}, ui::roles::tones::success.ink, updated},
        {{ListAction::update, ListOutcome::Kind::queued, {}}, ui::roles::queued, kv::tr("saved_offline")},
        {{ListAction::remove, ListOutcome::Kind::failed, "Unit in use"},
         ui::roles::tones::danger.ink,
         "Unit in use"},
    };
    for (const Case& c : cases) {
        const ui::Notice n = ui::outcomeNotice(c.outcome, updated);
        EXPECT_EQ(n.ground.rgba(), c.ground) << c.text.toStdString();
        EXPECT_EQ(n.text, c.text);
    }
    const ui::Notice queued =
        ui::outcomeNotice({ListAction::remove, ListOutcome::Kind::queued, {}}, updated, "Deleted offline");
    EXPECT_EQ(queued.text, "Deleted offline");
}

// A notice in a tone carries that tone's ground and sign; the check is a done change's alone, so a
// plain word or a warning never looks like a success.
TEST(OutcomeNoticeTest, OnlyADoneChangeCarriesTheCheck) {
    using Tone = ui::roles::NoticeTone;
    struct Case {
        Tone tone;
        const char* icon;
    };
    const Case cases[] = {{Tone::plain, "info"},
                          {Tone::success, "check_circle"},
                          {Tone::queued, "cloud_off"},
                          {Tone::warning, "warning_amber"},
                          {Tone::error, "error_outline"}};
    Window window;
    ui::NoticeQueue& queue = ui::NoticeQueue::of(&window.widget);
    // The fake clock is not advanced in this test, so no notice can time out between posting and
    // checking.
    queue.setClock(std::make_shared<test::FakeClock>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        ui::postToneNotice(&window.widget, QStringLiteral("Said"), c.tone);
        const ui::Notice* shown = queue.current();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->icon, c.icon);
        EXPECT_EQ(shown->ground, ui::roles::noticeColor(c.tone));
        // Empties the queue, so that current() in the next round can only be that round's notice.
        queue.clear();
    }
}

// ---- Load area ----

TEST(LoadAreaTest, AMessageShowsTheQueuedTheOfflineOrTheErrorAreaWithItsTexts) {
    Window window;
    auto* content = new QWidget;
    auto* area = new ui::LoadArea(content, &window.widget);
    area->resize(800, 500);
    area->show();
    struct Case {
        const char* message;
        LoadProblemKind kind;
        const char* titleKey;
        const char* hintKey;  // null: the message itself
    };
    // The kind is read from the message text. "Saved offline" is queued and not offline, and
    // "Offline mode is off" is a plain error, so the word "offline" alone decides nothing. For the
    // error kind the hint is the message itself, marked by a null key.
    const Case cases[] = {
        {"Saved offline — will sync automatically when connected.", LoadProblemKind::queued,
         "saved_offline_title", "changes_queued_hint"},
        {"Unable to reach server. Working offline.", LoadProblemKind::offline, "you_are_offline",
         "check_connection_hint"},
        {"No internet connection. Please check your network.", LoadProblemKind::offline, "you_are_offline",
         "check_connection_hint"},
        {"SocketException: Connection refused", LoadProblemKind::offline, "you_are_offline",
         "check_connection_hint"},
        {"Validation error: the code is taken", LoadProblemKind::error, "unable_to_load", nullptr},
        {"Offline mode is off", LoadProblemKind::error, "unable_to_load", nullptr},
    };
    for (const Case& c : cases) {
        area->showMessage(QString::fromUtf8(c.message));
        EXPECT_EQ(area->mode(), ui::LoadArea::Mode::problem);
        EXPECT_EQ(area->problemKind(), c.kind) << c.message;
        EXPECT_EQ(area->problemTitle(), kv::tr(c.titleKey)) << c.message;
        EXPECT_EQ(area->problemHint(), c.hintKey ? kv::tr(c.hintKey) : QString::fromUtf8(c.message))
            << c.message;
        EXPECT_FALSE(area->offersRetry());
        // isHidden() is about the button's own flag, whereas isVisible() would also be false if a
        // parent were hidden and so prove less.
        EXPECT_TRUE(area->findChild<QWidget*>("retry")->isHidden()) << "no retry unless one is given";
    }
    EXPECT_FALSE(content->isVisible());
}

TEST(LoadAreaTest, RetryRunsTheGivenActionAndTheCachedListSaysSo) {
    Window window;
    auto* content = new QWidget;
    auto* area = new ui::LoadArea(content, &window.widget);
    area->resize(800, 500);
    area->show();
    int retries = 0;
    // The action passed here is what makes the retry button appear; showMessage() in the test
    // above is given none. The lambda refers to a local counter, so it must not run after the test
    // ends.
    area->showProblem({LoadProblemKind::error, "Server error"}, [&] { ++retries; });
    auto* retry = area->findChild<QAbstractButton*>("retry");
    ASSERT_TRUE(retry->isVisible());
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_EQ(retries, 1);

    area->showLoading();
    EXPECT_EQ(area->mode(), ui::LoadArea::Mode::loading);
    area->showEmpty("straighten", "No units yet");
    EXPECT_EQ(area->placeholder()->text(), "No units yet");
    EXPECT_TRUE(area->placeholder()->isVisible());
    // The flag says that the rows come from the saved copy. It is given anew with each call, so a
    // later showContent(false) takes the line away.
    area->showContent(true);
    EXPECT_TRUE(content->isVisible());
    EXPECT_TRUE(area->showsCacheLine()) << "a list kept offline says it is the saved copy";
    area->showContent(false);
    EXPECT_FALSE(area->showsCacheLine());
}

// ---- Row list and item rows ----

TEST(RowListTest, TheListIsAsTallAsWhatItShowsAndGivesBackItsRowsAndMessage) {
    Window window;
    auto* column = new QVBoxLayout(&window.widget);
    auto* list = new ui::RowList;
    column->addWidget(list);
    column->addStretch(1);

    const std::vector<QString> names{"Deli", "Produce"};
    // Builds one row per element with the function given; the icon and text that follow are for
    // the placeholder shown when there are no elements.
    list->setRowsOf(
        names, [](const QString& name) { return new ui::ItemRow(nullptr, name); }, "scale", "No scales");
    ASSERT_EQ(list->rows().size(), 2);
    EXPECT_EQ(static_cast<ui::ItemRow*>(list->rows()[1])->text(), "Produce");
    EXPECT_EQ(list->message(), "");
    QTest::qWait(20);
    // QRect::bottom() is the last line of pixels inside the rectangle, hence the + 1: a row at y
    // 40 with height 40 has bottom 79 and ends at 80.
    const int rowsHeight = list->rows()[1]->geometry().bottom() + 1;
    // Two rows: no room kept for the taller problem page it does not show.
    EXPECT_LE(list->height(), rowsHeight + 2);

    list->setRowsOf(
        std::vector<QString>{}, [](const QString&) { return new QWidget; }, "scale", "No scales");
    EXPECT_TRUE(list->rows().isEmpty());
    EXPECT_EQ(list->message(), "No scales");
    QTest::qWait(20);
    EXPECT_GE(list->height(), list->placeholder()->minimumSizeHint().height())
        << "the placeholder is not cut";

    // A row's text: its title, then its details and badges in order.
    ui::ItemRow found(nullptr, "Deli");
    found.addDetail("127.0.0.1:8000");
    found.addTint("CAS", QColor(ui::roles::violet));
    EXPECT_EQ(found.text(), "Deli | 127.0.0.1:8000 | CAS");

    list->showProblem({LoadProblemKind::error, "Server error"});
    QTest::qWait(20);
    EXPECT_EQ(list->message(), "");
    EXPECT_GE(list->height(), list->findChild<QWidget*>("problem")->minimumSizeHint().height())
        << "the problem page is not cut";
}

TEST(RadioListTest, ATapChoosesItsRowAloneAndTellsItsKey) {
    Window window;
    auto* list = new ui::RadioList(&window.widget);
    list->setGeometry(0, 0, 400, 200);
    list->show();
    QSignalSpy chosen(list, &ui::RadioList::chosen);

    // Each choice is a key, a text, a badge word and the badge's colour; the last two may be left
    // empty. After them come the key chosen at the start and the icon and text for an empty list.
    // The key, not the position, is what the signal carries.
    list->setChoices({{"tm20", "Atlas_Receipt_TM20", {}, {}},
                      {"laser", "Office_LaserJet", "Default", QColor(ui::roles::successStrong)}},
                     QString("laser"), "print_disabled", "No printers");
    std::vector<QAbstractButton*> rows = list->buttons();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->text(), "Atlas_Receipt_TM20");
    EXPECT_FALSE(rows[0]->isChecked());
    EXPECT_TRUE(rows[1]->isChecked()) << "the chosen key starts checked";

    QTest::mouseClick(rows[0], Qt::LeftButton);
    EXPECT_TRUE(rows[0]->isChecked());
    EXPECT_FALSE(rows[1]->isChecked()) << "one row at a time";
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toString(), "tm20");
    // A plain checkable button would be unchecked by a second click, leaving no choice at all;
    // here the row stays checked.
    QTest::mouseClick(rows[0], Qt::LeftButton);
    EXPECT_TRUE(rows[0]->isChecked()) << "a second tap does not uncheck it";

    list->setChoices({}, std::nullopt, "print_disabled", "No printers");
    EXPECT_TRUE(list->buttons().empty());
    EXPECT_EQ(list->message(), "No printers");
}

// ---- Form and editor frame ----

struct UnitEditor {
    // Plain pointers that own nothing: the widgets belong to the dialog, so they are not to be
    // used once it has been deleted.
    ui::EditorDialog* dialog;
    ui::TextField* code;
    ui::TextField* factor;
    ui::ToggleRow* converts;
    ui::Form* form;
};

// A unit editor made of the kit: a required code, and a factor asked only when the unit converts.
UnitEditor makeUnitEditor(QWidget* host) {
    UnitEditor e;
    e.dialog = new ui::EditorDialog(host, {.title = "Unit"});
    e.form = new ui::Form;
    e.code = new ui::TextField;
    e.factor = new ui::TextField;
    e.converts = new ui::ToggleRow("swap_horiz", "Converts", {}, false, QColor(ui::roles::highlight));
    // The checks below run for as long as the form lives, long after e has been returned, so the
    // lambdas copy these pointers instead of referring to the local struct.
    auto* code = e.code;
    auto* factor = e.factor;
    auto* converts = e.converts;
    e.form->row("code", "Code", code).validate([code] {
        return code->text().trimmed().isEmpty() ? QStringLiteral("The code is required") : QString();
    });
    e.form->row("converts", {}, converts);
    e.form->row("factor", "Factor", factor)
        .visibleWhen([converts] { return converts->isChecked(); })
        .validate([factor] { return factor->text().toDouble() > 0 ? QString() : QStringLiteral("Above 0"); });
    e.dialog->bodyLayout()->addWidget(e.form);
    // Links the form to the dialog, so that Save follows the form's validity.
    e.dialog->setForm(e.form);
    e.dialog->open();
    return e;
}

// Two things are kept apart all through this test: whether the form is valid, which decides Save
// at once, and whether a row shows its message, which waits until that row was changed or the
// whole form checked.
TEST(FormTest, MessagesShowOnceAFieldWasChangedAndSaveWaitsForAValidForm) {
    Window window;
    UnitEditor e = makeUnitEditor(&window.widget);
    ui::Form::Row* code = e.form->find("code");
    ui::Form::Row* factor = e.form->find("factor");
    auto* save = e.dialog->saveButton();

    EXPECT_FALSE(save->isEnabled()) << "a new unit has no code yet";
    EXPECT_FALSE(code->showsMessage()) << "nothing was typed: no message yet";
    EXPECT_FALSE(factor->isShown());
    EXPECT_FALSE(factor->widget()->isVisible());

    QTest::keyClicks(e.code, "kg");
    EXPECT_TRUE(save->isEnabled());
    // Emptying the field makes the value wrong again, but this time the row counts as changed, so
    // the message appears with it.
    e.code->clear();
    EXPECT_EQ(code->message(), "The code is required") << "once changed, a wrong value says so";
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(e.code, "g");
    EXPECT_FALSE(code->showsMessage()) << "and the message goes as soon as it is right";
    EXPECT_TRUE(save->isEnabled());

    // A row that shows only when asked for counts only then.
    e.converts->toggle()->click();
    // Turning the switch brings in an empty factor: Save goes off at once, while the row stays
    // silent because nobody has touched it.
    EXPECT_TRUE(factor->isShown());
    EXPECT_TRUE(factor->widget()->isVisible());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(factor->showsMessage());
    EXPECT_FALSE(e.form->validateAll());
    EXPECT_EQ(factor->message(), "Above 0") << "checking the whole form shows every message";
    QTest::keyClicks(e.factor, "1000");
    EXPECT_TRUE(save->isEnabled());
    e.factor->setText("0");
    EXPECT_FALSE(save->isEnabled());
    // The factor still holds 0 and would fail its check; Save comes back only because the row is
    // out of sight.
    e.converts->toggle()->click();
    EXPECT_TRUE(save->isEnabled()) << "a hidden row is not checked";
    e.dialog->reject();
}

TEST(EditorDialogTest, TheCardFollowsTheRowsItsFormShows) {
    Window window;
    UnitEditor e = makeUnitEditor(&window.widget);
    QTest::qWait(50);
    QWidget* card = e.dialog->card();
    // The height without the factor row is the measure for both directions: the card must be
    // taller with the row and come back to exactly this value.
    const int without = card->height();
    QSignalSpy shown(e.form, &ui::Form::shownChanged);

    e.converts->toggle()->click();
    EXPECT_EQ(shown.count(), 1);
    QTest::keyClicks(e.code, "kg");
    EXPECT_EQ(shown.count(), 1) << "typing shows or hides no row";
    QTest::qWait(50);
    QWidget* factor = e.form->find("factor")->widget();
    EXPECT_GT(card->height(), without);
    // Takes the lowest line of pixels of the field, height - 1, in the card's coordinates: if that
    // point is inside, the field is not cut at the bottom.
    EXPECT_TRUE(card->rect().contains(factor->mapTo(card, QPoint(0, factor->height() - 1))))
        << "the row that appeared is not cut off";

    e.converts->toggle()->click();
    EXPECT_EQ(shown.count(), 2);
    QTest::qWait(50);
    EXPECT_EQ(card->height(), without) << "and the card shrinks again when it goes";
    e.dialog->reject();
}

TEST(EditorDialogTest, SaveAsksAndTheBusyLayerBlocksEveryInputUntilTheSaveEnds) {
    Window window;
    UnitEditor e = makeUnitEditor(&window.widget);
    // The dialog may be deleted once it ends; a QPointer turns null then, where the plain pointer
    // in e would dangle.
    QPointer<ui::EditorDialog> dialog(e.dialog);
    QSignalSpy saves(e.dialog, &ui::EditorDialog::saveRequested);
    QTest::keyClicks(e.code, "kg");
    QTest::mouseClick(e.dialog->saveButton(), Qt::LeftButton);
    ASSERT_EQ(saves.count(), 1);

    e.dialog->setBusy(true);
    ASSERT_TRUE(e.dialog->busyLayer()->isVisible());
    EXPECT_EQ(e.dialog->busyLayer()->geometry(), e.dialog->card()->rect()) << "it covers the whole card";
    // From here each way in or out is tried in turn: typing, Cancel, Escape, a click at 3,3 beside
    // the card, Save and closing the window. None may have an effect while the busy layer is up.
    QTest::keyClicks(e.code, "xyz");
    EXPECT_EQ(e.code->text(), "kg") << "typing reaches no field";
    QTest::mouseClick(e.dialog->cancelButton(), Qt::LeftButton);
    QTest::keyClick(e.dialog, Qt::Key_Escape);
    QTest::mouseClick(e.dialog, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(e.dialog->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(window.widget.close()) << "the window waits for the save";
    // Lets anything posted by those inputs run first, so a late ending of the dialog would still
    // be noticed below.
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog) << "Cancel, Escape and a click beside do not end a busy editor";
    EXPECT_FALSE(dialog->isFinished());
    EXPECT_EQ(saves.count(), 1) << "nor does Save run twice";

    // With the layer gone input works again: the field takes "s" after "kg", and Cancel ends the
    // dialog, seen either as finished or as already deleted.
    e.dialog->setBusy(false);
    EXPECT_FALSE(e.dialog->busyLayer()->isVisible());
    QTest::keyClicks(e.code, "s");
    EXPECT_EQ(e.code->text(), "kgs");
    QTest::mouseClick(e.dialog->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(!dialog || dialog->isFinished());
}

// ---- Sliding panel ----

TEST(SlidingPanelTest, SlidesInFromTheEndSideAndOutAgain) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        Window window({1000, 600});
        window.widget.setLayoutDirection(direction);
        auto* panel = new ui::SlidingPanel(&window.widget, 420);
        panel->setTitle("Order #12");
        // A spy records only signals sent after it was made, so both exist before open(). The 2000
        // ms further down are an upper limit: wait() returns as soon as the signal arrives.
        QSignalSpy opened(panel, &ui::SlidingPanel::opened);
        QSignalSpy closed(panel, &ui::SlidingPanel::closed);
        panel->open();
        EXPECT_TRUE(panel->isVisible());
        ASSERT_TRUE(opened.wait(2000));
        EXPECT_DOUBLE_EQ(panel->progress(), 1.0);
        // With a host 1000 wide and a panel of 420 the left edge is at 1000 - 420 = 580; right to
        // left it is at 0.
        const QRect expected = direction == Qt::LeftToRight ? QRect(580, 0, 420, 600) : QRect(0, 0, 420, 600);
        EXPECT_EQ(panel->geometry(), expected) << "at the end side, the host's full height";
        window.widget.resize(1200, 700);
        QCoreApplication::processEvents();
        EXPECT_EQ(panel->height(), 700) << "it follows the host";

        QTest::mouseClick(panel->findChild<QAbstractButton*>("panelClose"), Qt::LeftButton);
        // isOpen() turns false with the click, while the panel stays visible until the slide has
        // ended and closed was sent. Code that asks for one must not assume the other.
        EXPECT_FALSE(panel->isOpen());
        EXPECT_TRUE(panel->isVisible()) << "it slides out before it goes";
        ASSERT_TRUE(closed.wait(2000));
        EXPECT_FALSE(panel->isVisible());
        EXPECT_DOUBLE_EQ(panel->progress(), 0.0);
    }
}

// ---- The record table ----

struct Order {
    // Equals the record's index in the large table test, so a row number reported by the table can
    // be matched with the order it stands for.
    int id;
    QString reference;
    double total;
    QString status;
};

std::vector<Column<Order>> orderColumns() {
    using A = Column<Order>::Action;
    // The order fixes the column numbers the tests use: 0 reference, 1 total, 2 status, 3 actions.
    // An action is its key, icon, tooltip and colour plus a condition: view has none and is not
    // held back, while delete is offered only when the order is not synced.
    return {columns::text<Order>(
                "col_reference", [](const Order& o) { return o.reference; }, true),
            columns::money<Order>(
                "col_total", [](const Order& o) { return std::optional<double>(o.total); },
                MoneyFormat::fixed({})),
            columns::badge<Order>("col_status", [](const Order& o) { return o.status; }),
            columns::actions<Order>("col_actions", {A{{"view", "visibility", "view_details_tooltip", 0}, {}},
                                                    A{{"delete", "delete", "delete", 0xFFEF4444},
                                                      [](const Order& o) { return o.status != "synced"; }}})};
}

TEST(RecordTableViewTest, TenThousandRowsGetNoWidgetOfTheirOwnAndActionsNameTheirRecord) {
    Window window({1000, 640});
    std::vector<Order> orders;
    // Odd ids are synced, even ones pending, and the number is padded to five digits: 9988 becomes
    // ORD-09988. The total grows with the id, so sorting by total descending puts the highest id
    // first.
    for (int i = 0; i < 10'000; ++i)
        orders.push_back(
            {i, QStringLiteral("ORD-%1").arg(i, 5, 10, QChar('0')), i * 1.5, i % 2 ? "synced" : "pending"});
    RecordTableModel<Order> model(orderColumns());
    model.setRecords(std::move(orders));
    RecordFilterProxy proxy;
    proxy.setSourceModel(&model);
    auto* table = new ui::RecordTableView(&window.widget);
    table->setRecordModel(&proxy);
    table->resize(1000, 640);
    table->show();
    QCoreApplication::processEvents();

    const int widgets = static_cast<int>(table->findChildren<QWidget*>().size());
    EXPECT_LT(widgets, 40) << "the table's own parts only, whatever the number of rows";
    for (int r = 0; r < 20; ++r) EXPECT_EQ(table->indexWidget(proxy.index(r, 3)), nullptr);
    // Padding 12, a button of 30, a gap of 4, a second button of 30 and padding 12 give 88 pixels.
    EXPECT_EQ(table->columnWidth(3), 12 + 30 + 4 + 30 + 12) << "the actions column holds its two buttons";
    EXPECT_EQ(table->columnWidth(0), table->columnWidth(1)) << "the columns without a width share the rest";
    EXPECT_GT(table->columnWidth(0), 200);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), kv::tr("col_total"));

    // Newest first, searched: the first row shown is not the first record.
    proxy.sort(1, Qt::DescendingOrder);
    // Matches ORD-09980 to ORD-09989, ten orders, and shows that case plays no part, as the
    // references are in capitals. With the sort above, shown row r is the order 9989 - r.
    proxy.setSearchText("ord-0998");
    ASSERT_EQ(proxy.rowCount(), 10);
    QSignalSpy actions(table, &ui::RecordTableView::actionTriggered);
    QSignalSpy rows(table, &ui::RecordTableView::rowClicked);
    auto clickAction = [&](int row, int which) {
        // Finds the button from the painted cell, as there is no widget to ask. Only which + 1
        // boxes are requested and the last one is clicked.
        const QRect cell = table->visualRect(proxy.index(row, 3));
        const QList<QRect> boxes =
            ui::RecordCellDelegate::actionBoxes(cell, which + 1, table->layoutDirection());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, boxes[which].center());
    };
    // ORD-09989 first: synced, it offers no delete; then ORD-09988, whose view is tapped.
    ASSERT_EQ(proxy.index(0, 0).data().toString(), "ORD-09989");
    // The first tap lands where the delete button would stand on a synced order and must bring
    // nothing. The one signal counted below therefore comes from the second tap.
    clickAction(0, 1);
    clickAction(1, 0);
    ASSERT_EQ(actions.count(), 1);
    EXPECT_EQ(actions.at(0).at(0).toInt(), 9988) << "the record's row in the model, not the row shown";
    EXPECT_EQ(actions.at(0).at(1).toString(), "view");
    EXPECT_EQ(rows.count(), 0) << "a tap on an action is no row click";

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(proxy.index(2, 0)).center());
    ASSERT_EQ(rows.count(), 1);
    // Shown row 2 is ORD-09987; sourceRow() turns the shown row into the model's, the same number
    // the signal carries.
    EXPECT_EQ(rows.takeFirst().at(0).toInt(), proxy.sourceRow(2));
}

TEST(RecordTableViewTest, AnActionHiddenOnARowCannotBeTapped) {
    Window window({1000, 400});
    RecordTableModel<Order> model(orderColumns());
    model.setRecords(std::vector<Order>{{1, "A", 1, "synced"}, {2, "B", 2, "pending"}});
    RecordFilterProxy proxy;
    proxy.setSourceModel(&model);
    auto* table = new ui::RecordTableView(&window.widget);
    table->setRecordModel(&proxy);
    table->resize(1000, 400);
    table->show();
    QCoreApplication::processEvents();
    QSignalSpy actions(table, &ui::RecordTableView::actionTriggered);
    // Both rows are tapped at the same place, the second button. Row 0 is synced and stays silent,
    // so the only signal is from row 1. That 1 is the row in the model; the order's id is 2.
    for (int row : {0, 1}) {
        const QRect cell = table->visualRect(proxy.index(row, 3));
        const QRect second = ui::RecordCellDelegate::actionBoxes(cell, 2, Qt::LeftToRight)[1];
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
    }
    ASSERT_EQ(actions.count(), 1) << "a synced order offers no delete";
    EXPECT_EQ(actions.at(0).at(0).toInt(), 1);
    EXPECT_EQ(actions.at(0).at(1).toString(), "delete");
}

// Whether the window, as last painted, shows ink (text) inside a cell of the table: the pixels of
// the cell between its paddings other than its ground at its corner.
bool inkedOnScreen(QWidget& window, const ui::RecordTableView& table, const QModelIndex& index) {
    // Reads the screen and not the widget, since rendering the widget would paint it afresh and
    // hide a repaint that did not come.
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    const QRect cell(table.viewport()->mapTo(&window, table.visualRect(index).topLeft()),
                     table.visualRect(index).size());
    // A cell that is not wholly within the picture counts as not painted, so pixel() is not called
    // out of range.
    if (!shot.rect().contains(cell)) return false;
    // The pixel 2 in from the top left corner stands for the ground. The search keeps 12 pixels
    // off the sides and 10 off the top and bottom, so a line at the cell's edge is not taken for
    // text.
    const QRgb ground = shot.pixel(cell.left() + 2, cell.top() + 2);
    for (int y = cell.top() + 10; y < cell.bottom() - 10; ++y)
        for (int x = cell.left() + 12; x < cell.right() - 12; ++x)
            if (shot.pixel(x, y) != ground) return true;
    return false;
}

// Rows handed to the table in slices: those that land in sight are painted; those below the rows in
// sight only lengthen the scroll range, and are painted once scrolled to.
TEST(RecordTableViewTest, RowsAddedInSightArePaintedAndRowsAddedBelowAreReachedByScrolling) {
    Window window({1000, 640});
    RecordTableModel<Order> model(orderColumns());
    // Once filled, the 300 records stay as they are; each showRows() call gives the model a longer
    // list of indices into them. The table thus sees rows being added at the end and nothing else.
    auto records = std::make_shared<std::vector<Order>>();
    for (int i = 0; i < 300; ++i)
        records->push_back({i, QStringLiteral("ORD-%1").arg(i, 5, 10, QChar('0')), i * 1.5, "pending"});
    const auto firstRows = [](int n) {
        auto rows = std::make_shared<std::vector<int>>();
        for (int i = 0; i < n; ++i) rows->push_back(i);
        return rows;
    };
    model.showRows(records, firstRows(3));
    RecordFilterProxy proxy;
    proxy.setSourceModel(&model);
    auto* table = new ui::RecordTableView(&window.widget);
    table->setRecordModel(&proxy);
    table->setGeometry(0, 0, 1000, 640);
    table->show();
    // Waits until row 2, the last of the three, is really on the screen, so that the two rows
    // added next arrive in a table already painted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inkedOnScreen(window.widget, *table, proxy.index(2, 0)); }));

    // Two more rows, in the room left under the three shown.
    model.showRows(records, firstRows(5));
    ASSERT_EQ(proxy.rowCount(), 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inkedOnScreen(window.widget, *table, proxy.index(4, 0)); }))
        << "the rows added in sight are painted";

    // Enough to fill the table, then many more below them.
    model.showRows(records, firstRows(50));
    QCoreApplication::processEvents();
    // rowAt() gives -1 when no row is there, which would mean the table is not full. A result
    // below 49 means at least one of the 50 rows is out of sight, so rows 50 to 299 can only land
    // further down.
    const int lastInSight = table->rowAt(table->viewport()->height() - 1);
    ASSERT_GE(lastInSight, 0);
    ASSERT_LT(lastInSight, 49);
    model.showRows(records, firstRows(300));
    ASSERT_EQ(proxy.rowCount(), 300);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The scroll bar counts pixels: the full height of 300 rows less what the viewport shows.
        // If the range fell behind, the last rows could not be reached.
        return table->verticalScrollBar()->maximum() ==
               300 * ui::RecordTableView::kRecordRowHeight - table->viewport()->height();
    })) << "the scroll range covers every row: "
        << table->verticalScrollBar()->maximum();
    EXPECT_TRUE(inkedOnScreen(window.widget, *table, proxy.index(0, 0))) << "the rows in sight stay painted";
    table->scrollToBottom();
    EXPECT_TRUE(QTest::qWaitFor([&] { return inkedOnScreen(window.widget, *table, proxy.index(299, 0)); }))
        << "the last row added is painted once scrolled to";
    EXPECT_EQ(table->rowAt(table->viewport()->height() - 1), 299);
}

// A column that is never cut grows with its rows' texts: after the amounts in sight changed (a row
// edited), a new size of the table fits them again.
TEST(RecordTableViewTest, AColumnNeverCutFitsItsRowsAgainOnceTheyChanged) {
    Window window({1000, 640});
    struct Line {
        QString name;
        double amount;
    };
    auto amount = columns::money<Line>(
        "col_total", [](const Line& l) { return std::optional(l.amount); }, MoneyFormat::fixed("DH"));
    // Sets 60 pixels, less than the long amount will need, so that the growth has to come from
    // fitting the texts.
    amount.width = 60;
    RecordTableModel<Line> model(
        {columns::text<Line>("col_customer", [](const Line& l) { return l.name; }), amount});
    std::vector<Line> lines;
    for (int i = 0; i < 20; ++i) lines.push_back({QStringLiteral("Customer %1").arg(i), 1.5});
    model.setRecords(lines);
    RecordFilterProxy proxy;
    proxy.setSourceModel(&model);
    auto* table = new ui::RecordTableView(&window.widget);
    table->setRecordModel(&proxy);
    table->setGeometry(0, 0, 900, 600);
    table->show();
    QCoreApplication::processEvents();
    const QFont amountFont = ui::sizedFont(table->font(), 13, QFont::Bold);
    const int before = table->columnWidth(1);
    // The long amount in 13 bold, plus 24 for the 12 pixels of padding on each side.
    const int wide = QFontMetrics(amountFont).horizontalAdvance("123456789.50 DH") + 24;
    // If the column were wide enough already, the check after the edit would pass without proving
    // anything.
    ASSERT_LT(before, wide);

    lines[3].amount = 123456789.5;
    // The function compares two versions of a line and says whether the row changed; here only row
    // 3 did.
    model.replaceRows(lines, [](const Line& a, const Line& b) { return a.amount != b.amount; });
    // The new size, 20 pixels less, is what makes the table fit its columns again.
    table->resize(880, 600);
    QCoreApplication::processEvents();
    EXPECT_GE(table->columnWidth(1), wide) << "the edited amount is written whole";

    // The texts of the other rows did not change: a new size keeps the width they need.
    const int fitted = table->columnWidth(1);
    table->resize(860, 600);
    QCoreApplication::processEvents();
    // The table got narrower once more, yet the column may not shrink: the long amount is still in
    // row 3.
    EXPECT_EQ(table->columnWidth(1), fitted);
}

// An amount, a date, a code and a status are written whole at 1024 wide and below, in English and
// Arabic; the names give way, and past the room the table scrolls sideways.
TEST(RecordTableViewTest, AmountsDatesCodesAndBadgesAreNeverCut) {
    struct Line {
        QString name, sku, category, status;
        double price;
        QDateTime at;
    };
    // Columns 1 to 5 (code, category chip, price, date, status) must stay whole; 0 and 6 to 9 hold
    // the long name and give way. The checks below use these numbers, so a column moved here has
    // to be moved there as well.
    const auto columnsOf = [] {
        auto name = columns::text<Line>("col_product", [](const Line& l) { return l.name; });
        name.stretch = 3;
        auto category = columns::text<Line>("col_category", [](const Line& l) { return l.category; });
        category.kind = CellKind::chip;
        return std::vector<Column<Line>>{
            name,
            columns::mono<Line>("col_sku", [](const Line& l) { return l.sku; }),
            category,
            columns::money<Line>(
                "col_price", [](const Line& l) { return std::optional(l.price); }, MoneyFormat::fixed("DH")),
            columns::date<Line>(
                "col_date", [](const Line& l) { return l.at; }, "dd/MM/yyyy HH:mm"),
            columns::badge<Line>("col_status", [](const Line& l) { return l.status; }),
            columns::text<Line>("col_notes", [](const Line& l) { return l.name; }),
            columns::text<Line>("col_customer", [](const Line& l) { return l.name; }),
            // Long headings over long names: the names give way, the headings stay whole.
            columns::text<Line>("col_product_variant", [](const Line& l) { return l.name; }),
            columns::text<Line>("col_email", [](const Line& l) { return l.name; }),
        };
    };
    std::vector<Line> lines;
    // Row 45 alone has the seven-digit price. It is below the rows first in sight, so the price
    // column must widen when the table scrolls to it.
    for (int i = 0; i < 60; ++i)
        lines.push_back({QStringLiteral("Huile d'olive extra vierge de la coopérative %1").arg(i),
                         QStringLiteral("SKU-OLIVE-000%1").arg(i),
                         QStringLiteral("Épicerie fine et conserves"), "pending",
                         i == 45 ? 1234567.89 : 1082.8 + i, QDateTime(QDate(2026, 12, 16), QTime(9, 5))});
    const LocaleHook kept = localeHook();
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        // The status is painted in the shop's language: "قيد الانتظار" is wider than "pending".
        const QString language = direction == Qt::RightToLeft ? QStringLiteral("ar") : QStringLiteral("en");
        localeHook() = [language] { return std::optional(language); };
        for (const int width : {1024, 700}) {
            Window window({width, 600});
            window.widget.setLayoutDirection(direction);
            RecordTableModel<Line> model(columnsOf());
            model.setRecords(lines);
            RecordFilterProxy proxy;
            proxy.setSourceModel(&model);
            auto* table = new ui::RecordTableView(&window.widget);
            table->setRecordModel(&proxy);
            table->resize(width - 250, 560);  // beside the navigation column
            table->show();
            QCoreApplication::processEvents();

            // Checks the rows in sight only: those above the viewport are skipped, and the loop
            // ends at the first one below. Returns the first text that is cut, with its numbers,
            // or an empty string when the delegate's wanted width is met throughout.
            const auto wholeInSight = [&] {
                QStyleOptionViewItem option;
                option.initFrom(table->viewport());
                for (int r = 0; r < proxy.rowCount(); ++r) {
                    if (table->visualRect(proxy.index(r, 0)).top() > table->viewport()->height()) break;
                    if (table->visualRect(proxy.index(r, 0)).bottom() < 0) continue;
                    for (int c : {1, 2, 3, 4, 5}) {
                        const QModelIndex index = proxy.index(r, c);
                        const int need = table->itemDelegate()->sizeHint(option, index).width();
                        if (table->columnWidth(c) < need)
                            return QStringLiteral("row %1: \"%2\" needs %3, has %4")
                                .arg(r)
                                .arg(index.data().toString())
                                .arg(need)
                                .arg(table->columnWidth(c));
                    }
                }
                return QString();
            };
            EXPECT_EQ(wholeInSight(), QString()) << width;
            for (int c : {1, 2, 3, 4, 5})
                EXPECT_GE(table->columnWidth(c), table->horizontalHeader()->sectionSizeHint(c))
                    << "header " << c << " at " << width;
            for (int c : {0, 6, 7, 8, 9}) {
                EXPECT_GE(table->columnWidth(c), table->horizontalHeader()->sectionSizeHint(c))
                    << "the heading of the names' column " << c << " at " << width;
                const QModelIndex name = proxy.index(0, c);
                QStyleOptionViewItem option;
                option.initFrom(table->viewport());
                // The full name needs more than its column has. This shows that the names made
                // room for the columns kept whole; with short names the test would prove little.
                EXPECT_LT(table->columnWidth(c), table->itemDelegate()->sizeHint(option, name).width())
                    << "the name gives way in column " << c << " at " << width;
            }
            // Row 45 comes into sight on the way to row 50, so the widths must now be fitted to
            // rows that were not measured at first.
            table->scrollTo(proxy.index(50, 0));
            QCoreApplication::processEvents();
            EXPECT_EQ(wholeInSight(), QString()) << "the rows scrolled into sight, at " << width;
            const QFont amountFont = ui::sizedFont(table->font(), 13, QFont::Bold);
            EXPECT_GE(table->columnWidth(3), QFontMetrics(amountFont).horizontalAdvance("1234567.89 DH") + 24)
                << "the largest amount, now in sight, at " << width;
            // statusText() gives the translated word, so the width wanted is that of the badge as
            // painted and not of the stored status.
            const qreal badge = ui::Badge::measure(ui::statusText("pending"),
                                                   ui::StatusBadge::style(QColor(), QColor()), table->font())
                                    .width();
            EXPECT_GE(table->columnWidth(5), badge + 24) << "the status as painted, at " << width;
            const int sum = [&] {
                int total = 0;
                for (int c = 0; c < proxy.columnCount(); ++c) total += table->columnWidth(c);
                return total;
            }();
            if (width < 1024) {
                EXPECT_GT(sum, table->viewport()->width()) << "the columns want more than the room";
                EXPECT_GT(table->horizontalScrollBar()->maximum(), 0) << "so the table scrolls sideways";
            }
        }
    }
    localeHook() = kept;
}

// ---- Pills, search, toggles, role cards, navigation, periods ----

TEST(FilterPillsTest, OnePillIsChosenItsCountIsShownAndOnlyTheUsersChoiceIsTold) {
    Window window;
    auto* pills = new ui::FilterPills(&window.widget);
    // A pill is a key, a label and an optional count. Without a count only the label is shown, and
    // 0 is a count like any other: "Out of Stock (0)". The first pill is chosen from the start.
    pills->setOptions({{"all", "All", {}}, {"low", "Low Stock", 3}, {"out", "Out of Stock", 0}});
    pills->show();
    QSignalSpy changed(pills, &ui::FilterPills::currentChanged);
    EXPECT_EQ(pills->current(), "all");
    EXPECT_EQ(pills->pill("low")->text(), "Low Stock (3)");
    EXPECT_EQ(pills->pill("out")->text(), "Out of Stock (0)");
    QTest::mouseClick(pills->pill("low"), Qt::LeftButton);
    QTest::mouseClick(pills->pill("low"), Qt::LeftButton);  // the chosen one again: nothing new
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "low");
    EXPECT_TRUE(pills->pill("low")->isChecked());
    EXPECT_FALSE(pills->pill("all")->isChecked());
    pills->setCount("low", 5);
    EXPECT_EQ(pills->pill("low")->text(), "Low Stock (5)");
    // setCurrent() moves the choice without a signal, so a screen that sets the pill from its own
    // state does not hear itself back.
    pills->setCurrent("out");
    EXPECT_EQ(changed.count(), 1) << "chosen by the screen: not told";
    EXPECT_TRUE(pills->pill("out")->isChecked());
}

// The pause is 250 ms and begins again with each key: after "Oli", 200 ms, "ve " and 200 ms more,
// 400 ms have passed but only 200 since the last key. The next 60 make it 260, and the text is
// told once.
TEST(SearchFieldTest, TellsTheLowerCasedTextOnceTypingPausesAndAClearAtOnce) {
    Window window;
    auto clock = std::make_shared<test::FakeClock>();
    auto* field = new ui::SearchField(&window.widget, 250ms, clock);
    field->show();
    QSignalSpy told(field, &ui::SearchField::searchChanged);
    QTest::keyClicks(field, "Oli");
    clock->advance(200ms);
    QTest::keyClicks(field, "ve ");
    clock->advance(200ms);
    EXPECT_EQ(told.count(), 0) << "still typing";
    clock->advance(60ms);
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(), "olive ") << "lower-cased, blanks kept";
    // Removing the blank starts a new pause; Enter tells the text without waiting and drops that
    // pause, so advancing a whole second brings no further signal.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(told.count(), 2) << "Enter tells at once";
    EXPECT_EQ(told.at(1).at(0).toString(), "olive");
    clock->advance(1s);
    EXPECT_EQ(told.count(), 2) << "and the pending one is not told again";
    field->clearSearch();
    ASSERT_EQ(told.count(), 3);
    EXPECT_EQ(told.at(2).at(0).toString(), "");
}

// The clear button shows while there is text; tapping it empties the field and tells the empty
// search at once, and it hides again.
TEST(SearchFieldTest, TheClearButtonShowsWithTextAndClearsAtOnce) {
    Window window;
    auto clock = std::make_shared<test::FakeClock>();
    auto* field = new ui::SearchField(&window.widget, 250ms, clock);
    field->show();
    auto* clear = field->findChild<QAction*>(QStringLiteral("clearSearch"));
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isVisible()) << "nothing to clear";
    QSignalSpy told(field, &ui::SearchField::searchChanged);
    QTest::keyClicks(field, "Olive");
    // 300 ms exceed the 250 ms pause, so the first signal is out before the clear and the second
    // one can be told apart.
    clock->advance(300ms);
    ASSERT_EQ(told.count(), 1);
    EXPECT_TRUE(clear->isVisible());
    EXPECT_FALSE(clear->toolTip().isEmpty());
    clear->trigger();
    EXPECT_TRUE(field->text().isEmpty());
    ASSERT_EQ(told.count(), 2) << "told at once, without waiting for a pause";
    EXPECT_EQ(told.at(1).at(0).toString(), "");
    EXPECT_FALSE(clear->isVisible());
}

// A chip given less room than its name writes it on more lines, made smaller when they would not
// fit its height: every line is drawn inside the chip, in either direction, the picture of a name
// starting with one too.
TEST(ChoiceChipTest, ANameWiderThanItsChipIsWrittenWholeInsideIt) {
    struct Case {
        const char* name;
        int width;
    };
    const Case cases[] = {{"📦 Standard Product", 110},
                          {"📦 منتج عادي", 70},
                          {"Service (No Stock)", 60},
                          {"Produit à variantes", 50}};
    Window window({400, 200});
    for (const Case& c : cases) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            const QString name = QString::fromUtf8(c.name);
            SCOPED_TRACE(name.toStdString() + (direction == Qt::RightToLeft ? " rtl" : " ltr"));
            ui::ChoiceChip chip(name, {.textSize = 12, .height = 36}, &window.widget);
            chip.setLayoutDirection(direction);
            chip.setGeometry(0, 0, c.width, 36);
            chip.show();
            QString written;
            // Collects the text as it is drawn, run by run, each with the box it covers. A run may
            // be only a part of the name, so the whole is compared after the loop.
            for (const test::DrawnText& run : test::DrawnTexts::of(chip)) {
                written += run.text;
                EXPECT_TRUE(QRectF(chip.rect()).contains(run.box)) << run.text.toStdString() << " runs out";
            }
            // Blanks are left out on both sides, because a blank at the end of a line need not be
            // drawn.
            EXPECT_EQ(written.remove(QLatin1Char(' ')), QString(name).remove(QLatin1Char(' ')));
        }
    }
}

// Its words fit whole beside the tick, in a row that would squeeze it, in every language.
TEST(TickBoxTest, IsNeverNarrowerThanItsTickAndWords) {
    for (const QString& words :
         {QStringLiteral("TVA"), QStringLiteral("ض.ق.م"), QStringLiteral("Prix TTC affiché")}) {
        Window window({300, 100});
        auto* row = new QHBoxLayout(&window.widget);
        auto* box = new ui::TickBox(words);
        row->addWidget(box);
        // The line edit with stretch 1 takes what room is left in a 300 pixel row and so presses
        // the box down to its least width.
        row->addWidget(new QLineEdit, 1);
        QCoreApplication::processEvents();
        // The words in size 14 demi-bold plus 14 + 22 + 8 + 14 = 58 pixels for all that is not
        // text.
        const qreal need =
            QFontMetricsF(ui::sizedFont(box->font(), 14, QFont::DemiBold)).horizontalAdvance(words) + 14 +
            22 + 8 + 14;
        EXPECT_GE(box->width(), need) << words.toStdString();
        EXPECT_GE(box->width(), 110) << "never below its least width";
    }
}

TEST(ToggleRowTest, OnTheIconTakesTheColourAndTheLabelIsDarkOffBothAreSlateGrey) {
    Window window;
    const QColor green(ui::roles::tones::success.ink);
    auto* row = new ui::ToggleRow("storefront", "For sale", {}, true, green, &window.widget);
    row->show();
    QSignalSpy toggled(row, &ui::ToggleRow::toggled);
    EXPECT_FALSE(row->showsSubtitle()) << "without a subtitle the label stands alone";
    EXPECT_EQ(row->iconColor(), green);
    EXPECT_EQ(row->labelColor(), QColor(ui::roles::onSurface));
    QTest::mouseClick(row->toggle(), Qt::LeftButton);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_FALSE(toggled.at(0).at(0).toBool());
    EXPECT_EQ(row->iconColor(), QColor(ui::roles::onSurfaceMuted));
    EXPECT_EQ(row->labelColor(), QColor(ui::roles::onSurfaceMuted));
    // setChecked() restores the look but sends nothing: the count stays at the one signal from the
    // click.
    row->setChecked(true);
    EXPECT_EQ(toggled.count(), 1) << "set by the screen: not told";
    EXPECT_EQ(row->iconColor(), green);
}

TEST(RoleCardTest, ATapAsksAndOnlyTheChosenCardShowsItsCheck) {
    Window window;
    auto* cashier = new ui::RoleCard({"cashier", "Cashier", "Processes sales", "point_of_sale",
                                      QColor(ui::roles::staffRoleCard("cashier"))},
                                     &window.widget);
    cashier->show();
    QSignalSpy clicked(cashier, &QAbstractButton::clicked);
    // The click is reported, but the card does not check itself. Whoever listens has to call
    // setChecked(), which leaves the choice among several cards in one place.
    QTest::mouseClick(cashier, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(cashier->showsCheck()) << "the editor chooses; a tap only asks";
    cashier->setChecked(true);
    EXPECT_TRUE(cashier->showsCheck());
}

TEST(SideNavPageTest, AnEntryShowsItsPageUnderItsTitleAndTheColumnStaysAtTheStartSide) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        Window window({1000, 600});
        window.widget.setLayoutDirection(direction);
        auto* page = new ui::SideNavPage({}, &window.widget);
        page->resize(1000, 600);
        auto* general = new QWidget;
        auto* receipt = new QWidget;
        page->addPage("general", "tune", "General", general);
        page->addPage("receipt", "receipt_long", "Receipt", receipt);
        page->show();
        QCoreApplication::processEvents();
        QSignalSpy changed(page, &ui::SideNavPage::currentChanged);
        EXPECT_EQ(page->current(), "general");
        EXPECT_EQ(page->headerTitle(), "General");
        QTest::mouseClick(page->navItem("receipt"), Qt::LeftButton);
        EXPECT_EQ(page->current(), "receipt");
        EXPECT_TRUE(receipt->isVisible());
        EXPECT_FALSE(general->isVisible());
        EXPECT_EQ(page->headerTitle(), "Receipt");
        ASSERT_EQ(changed.count(), 1);
        EXPECT_TRUE(page->navItem("receipt")->isChecked());
        EXPECT_FALSE(page->navItem("general")->isChecked());
        const QWidget* column = page->findChild<QWidget*>("sideNav");
        // On the left the column starts at x 0; on the right its last pixel is width - 1, as
        // QRect::right() counts the last pixel inside.
        if (direction == Qt::LeftToRight) {
            EXPECT_EQ(column->x(), 0);
        } else {
            EXPECT_EQ(column->geometry().right(), page->width() - 1) << "right to left, on the right";
        }
    }
}

TEST(SideNavPageTest, CompactEntriesGrowToTheirWidestNameAndNeverShrinkBelowTheAskedWidth) {
    Window window({1000, 600});
    auto* page = new ui::SideNavPage({.style = ui::SideNavPage::NavStyle::compact,
                                      .sidebarWidth = 76,
                                      .sidebar = {},
                                      .contentHeader = false},
                                     &window.widget);
    // An action entry is given no page but stands in the same column, so it must take part in the
    // common width.
    page->addNavAction("back", "arrow_back", "Back");
    page->addPage("units", "straighten", "Units", new QWidget);
    page->addPage("categories", "category", "Units", new QWidget);
    const QWidget* column = page->findChild<QWidget*>("sideNav");
    EXPECT_EQ(column->width(), 76) << "short names keep the width asked for";
    EXPECT_EQ(page->navItem("units")->width(), 60);

    // Both steps must hold: the label with 6 pixels to spare inside its entry, and the entry with
    // 16 inside the column. For short names that is 60 + 16 = 76.
    const auto fits = [&](const char* key) {
        const ui::SideNavPage::NavItem* item = page->navItem(key);
        return item->labelWidth() + 6 <= item->width() && item->width() + 16 <= column->width();
    };
    for (const QString& name :
         {QStringLiteral("Catégories de produits"), QStringLiteral("وحدات القياس والتحويل")}) {
        page->setTitle("categories", name);
        EXPECT_TRUE(fits("categories")) << name.toStdString();
        EXPECT_TRUE(fits("back"));
        EXPECT_EQ(page->navItem("back")->width(), page->navItem("categories")->width())
            << "one width for all";
    }
    // With the short name back, the width asked for counts again: it is a lower limit, and earlier
    // growth is not kept.
    page->setTitle("categories", "Units");
    EXPECT_EQ(column->width(), 76) << "and shrink back when the names do";
}

TEST(SideNavPageTest, EntriesInALowWindowScrollBesideTheScrollBarNotUnderIt) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        Window window({1024, 320});
        window.widget.setLayoutDirection(direction);
        auto* page = new ui::SideNavPage({.style = ui::SideNavPage::NavStyle::compact,
                                          .sidebarWidth = 76,
                                          .sidebar = {},
                                          .contentHeader = false},
                                         &window.widget);
        const QStringList names{"المنتجات",   "الفئات",   "المخزون",      "الوحدات",  "الطلبات",
                                "المستخدمون", "الورديات", "عروض الأسعار", "الفواتير", "المشتريات"};
        // Ten entries in a window 320 high are more than fit, which the check on the scroll bar's
        // maximum makes sure of.
        for (int i = 0; i < names.size(); ++i)
            page->addPage(QString::number(i), "category", names[i], new QWidget);
        page->resize(1024, 320);
        page->show();
        QCoreApplication::processEvents();
        auto* scroll = page->findChild<QWidget*>("sideNav")->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the entries scroll";
        for (int i = 0; i < names.size(); ++i) {
            const QWidget* item = page->navItem(QString::number(i));
            // The viewport leaves out the scroll bar, so an entry between 0 and width - 1 of it
            // cannot lie under the bar, on whichever side that stands.
            const QRect shown(item->mapTo(scroll->viewport(), QPoint(0, 0)), item->size());
            EXPECT_GE(shown.left(), 0) << names[i].toStdString();
            EXPECT_LE(shown.right(), scroll->viewport()->width() - 1) << names[i].toStdString();
        }
    }
}

TEST(SideNavPageTest, RowEntriesWidenTheColumnToShowTheirLongestNameWhole) {
    Window window({1024, 600});
    auto* page =
        new ui::SideNavPage({.style = ui::SideNavPage::NavStyle::row, .sidebarWidth = 200}, &window.widget);
    page->addPage("all", "list", "All", new QWidget);
    page->addPage("cash", "payments", "Cash", new QWidget);
    page->resize(1024, 600);
    page->show();
    QCoreApplication::processEvents();
    const QWidget* column = page->findChild<QWidget*>("sideNav");
    EXPECT_EQ(column->width(), 200) << "short names keep the width asked for";
    for (const QString& name : {QStringLiteral("Toutes les commandes synchronisées"),
                                QStringLiteral("كل الطلبات المتزامنة مع الخادم")}) {
        page->setTitle("cash", name);
        QCoreApplication::processEvents();
        const ui::SideNavPage::NavItem* item = page->navItem("cash");
        // wholeWidth() is what the entry needs to show its name uncut; the column must pass the
        // 200 asked for to give it.
        EXPECT_GE(item->width(), item->wholeWidth()) << name.toStdString();
        EXPECT_GT(column->width(), 200) << name.toStdString();
    }
}

// ---- Figures ----

// Cards that do not fit side by side go on to further lines, evenly, each whole: none is narrower
// than it asks, none runs past the row, and right to left the first stands at the right.
TEST(StatRowTest, CardsThatDoNotFitGoOnToTheNextLineWholeAndEven) {
    const std::vector<ui::StatRow::Entry> entries(5, ui::StatRow::Entry{"payments", QColor(Qt::darkBlue)});
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const bool fill : {false, true}) {
            Window window({1024, 600});
            window.widget.setLayoutDirection(direction);
            auto* column = new QVBoxLayout(&window.widget);
            column->setContentsMargins(0, 0, 0, 0);
            auto* row = new ui::StatRow(entries, &window.widget, fill);
            for (int i = 0; i < row->count(); ++i)
                row->set(i, QStringLiteral("2089.50 DH"), QStringLiteral("إجمالي الإيرادات %1").arg(i));
            column->addWidget(row);
            column->addStretch(1);
            const auto lines = [&] {
                std::set<int> tops;
                for (int i = 0; i < row->count(); ++i) tops.insert(row->card(i)->y());
                return tops;
            };
            int cardWidth = 0;
            for (int i = 0; i < row->count(); ++i)
                cardWidth = std::max(cardWidth, row->card(i)->sizeHint().width());
            // Widths worked out from the widest card and gaps of 12. For cards of 200 they are 5 x
            // 200 + 48 = 1048 for one line, 3 x 200 + 24 + 5 = 629 for three in a line, and 205
            // for one. The 5 spare pixels are not enough for a further card.
            const int oneLine = 5 * cardWidth + 4 * 12, twoLines = 3 * cardWidth + 2 * 12 + 5,
                      oneALine = cardWidth + 5;
            for (const int width : {oneLine, twoLines, oneALine}) {
                window.widget.resize(width, 600);
                QCoreApplication::processEvents();
                for (int i = 0; i < row->count(); ++i) {
                    const QWidget* card = row->card(i);
                    // A card may be narrower than its hint only where the row itself is.
                    EXPECT_GE(card->width(), std::min(card->sizeHint().width(), row->width()))
                        << "card " << i << " at " << width;
                    EXPECT_GE(card->x(), 0) << i << " at " << width;
                    EXPECT_LE(card->geometry().right(), row->width() - 1) << i << " at " << width;
                    for (int j = 0; j < i; ++j)
                        EXPECT_FALSE(card->geometry().intersects(row->card(j)->geometry()))
                            << i << " over " << j << " at " << width;
                }
                EXPECT_GE(row->height(), row->card(row->count() - 1)->geometry().bottom()) << width;
                if (width == oneLine) {
                    EXPECT_EQ(lines().size(), 1U) << "side by side at " << width;
                }
                if (width == twoLines) {
                    // The lines hold three and two cards, so card 2 is still on the first and card
                    // 3 starts the second.
                    EXPECT_EQ(lines().size(), 2U) << "two lines at " << width;
                    EXPECT_EQ(row->card(2)->y(), row->card(0)->y()) << "three above";
                    EXPECT_GT(row->card(3)->y(), row->card(0)->y()) << "two below, not one alone";
                }
                if (width == oneALine) {
                    EXPECT_EQ(lines().size(), 5U) << "one a line";
                }
                const bool rtl = direction == Qt::RightToLeft;
                // Distance of card 0 from the start edge, measured from the right in a
                // right-to-left row; it must be 0.
                EXPECT_EQ(rtl ? row->width() - 1 - row->card(0)->geometry().right() : row->card(0)->x(), 0)
                    << "the first at the start side, at " << width;
                // Card 2 ends the first line of three. Only with fill is it required to touch the
                // far edge; without it spare room may stay empty.
                if (fill && width == twoLines) {
                    EXPECT_EQ(rtl ? row->card(2)->x() : row->width() - 1 - row->card(2)->geometry().right(),
                              0)
                        << "filled, a line reaches the end side";
                }
            }
        }
    }
}

// Keys or chips that wrap inside a dialog: each line centred, first item at the start side, and the
// layout asks only for its widest item's room, so it never widens its dialog.
TEST(FlowLayoutTest, CentredLinesAskOnlyForTheWidestItem) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        Window window({400, 300});
        window.widget.setLayoutDirection(direction);
        auto* flow = new ui::FlowLayout(&window.widget, {.spacing = 8, .centred = true, .narrow = true});
        std::vector<QWidget*> keys;
        for (int i = 0; i < 3; ++i) {
            auto* key = new QWidget(&window.widget);
            // Only the middle key is wider, so 70 is the widest item and the width the layout asks
            // for.
            key->setFixedSize(i == 1 ? 70 : 50, 40);
            key->show();
            flow->addWidget(key);
            keys.push_back(key);
        }
        EXPECT_EQ(flow->sizeHint(), QSize(70, 40));
        EXPECT_EQ(flow->minimumSize(), QSize(70, 40));
        flow->setGeometry(QRect(0, 0, 400, 300));
        // 50 + 8 + 70 + 8 + 50 = 186, and centred in 400 that leaves 107 on each side: the line
        // covers 107 to 292.
        const int line = 50 + 8 + 70 + 8 + 50;  // one line of the three
        // Here first and last mean leftmost and rightmost on the screen; right to left the first
        // key added stands rightmost.
        const QWidget* first = direction == Qt::LeftToRight ? keys.front() : keys.back();
        const QWidget* last = direction == Qt::LeftToRight ? keys.back() : keys.front();
        EXPECT_EQ(first->x(), (400 - line) / 2) << direction;
        EXPECT_EQ(last->geometry().right(), (400 - line) / 2 + line - 1) << direction;
        // Even two keys, 50 + 8 + 70 = 128, are too wide for 120, so there are three lines of 40
        // with two gaps of 8, 136 in all.
        EXPECT_EQ(flow->heightForWidth(120), 40 + 8 + 40 + 8 + 40) << "one a line when narrow";
    }
}

TEST(DateRangePickerTest, TwoTapsPickAPeriodALastDayBeforeTheFirstSwapsThemAndAThirdStartsAgain) {
    Window window;
    auto* picker = new ui::DateRangePicker(&window.widget);
    picker->show();
    const QDate d10(2026, 3, 10), d4(2026, 3, 4), d20(2026, 3, 20);
    // The first tap sets one end only, and range() stays empty until the second. The 4th, tapped
    // after the 10th, becomes the start.
    picker->pick(d10);
    EXPECT_FALSE(picker->range()) << "one end only";
    picker->pick(d4);
    ASSERT_TRUE(picker->range());
    EXPECT_EQ(*picker->range(), (ui::DateRange{d4, d10}));
    picker->pick(d20);
    EXPECT_FALSE(picker->range()) << "a third tap starts a new period";
    // The same day tapped twice is a complete period of one day, starting and ending on the 20th.
    picker->pick(d20);
    EXPECT_EQ(*picker->range(), (ui::DateRange{d20, d20})) << "a single day";
    EXPECT_EQ(picker->findChild<QLabel*>("rangeFrom")->text(), "20/03/2026");
}

}  // namespace
