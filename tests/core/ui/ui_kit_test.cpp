#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "core/ui/dialog.h"
#include "core/ui/grid_view.h"
#include "core/ui/icon.h"
#include "core/ui/notice_queue.h"
#include "core/ui/paged_grid.h"
#include "core/ui/pin_keypad.h"
#include "core/ui/status_views.h"
#include "core/ui/text_field.h"
#include "fake_clock.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

// The mean difference of two images' coverage, 0 to 255.
double coverageDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) sum += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}

bool gone(const QPointer<QWidget>& w) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.isNull();
}

TEST(IconFont, GlyphsByNameFromTheBuiltInFont) {
    EXPECT_EQ(ui::icon::codepoint("sync"), 0xe627u);
    EXPECT_EQ(ui::icon::codepoint("lock"), 0xe897u);
    EXPECT_EQ(ui::icon::codepoint("arrow_back"), 0xe5c4u);
    EXPECT_EQ(ui::icon::codepoint("arrow_back_ios"), 0xe5e0u);
    EXPECT_EQ(ui::icon::codepoint("no_such_icon"), 0u);
    EXPECT_EQ(ui::icon::font(24).family(), "Material Icons");
    // The glyph is drawn (ink in the middle of the box), an unknown name draws nothing.
    const QImage sync = ui::icon::pixmap("sync", 48, Qt::black).toImage();
    int inked = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) inked += qAlpha(sync.pixel(x, y)) > 128;
    EXPECT_GT(inked, 150);
    const QImage none = ui::icon::pixmap("no_such_icon", 48, Qt::black).toImage();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) ASSERT_EQ(qAlpha(none.pixel(x, y)), 0);
}

TEST(RightToLeft, ARowOfButtonsIsMirroredAndDirectionalIconsTurnRound) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* back = new ui::Button(ui::Button::Variant::Outlined, "Back", "arrow_back", &row);
    auto* save = new ui::Button(ui::Button::Variant::Filled, "Save", "save", &row);
    layout->addWidget(back);
    layout->addWidget(save);
    row.resize(400, 60);
    row.show();
    QCoreApplication::processEvents();
    EXPECT_LT(back->x(), save->x());
    const QImage ltrIcon = ui::icon::pixmap("arrow_back", 32, Qt::black).toImage();

    row.setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    EXPECT_GT(back->x(), save->x()) << "the first button of the row is on the right";
    // Drawn right to left, the arrow is the left-to-right one mirrored (up to anti-aliasing).
    const QImage rtlIcon = ui::icon::pixmap("arrow_back", 32, Qt::black, 1.0, Qt::RightToLeft).toImage();
    EXPECT_LT(coverageDifference(rtlIcon, ltrIcon.mirrored(true, false)), 4.0);
    EXPECT_GT(coverageDifference(rtlIcon, ltrIcon), 20.0);
    EXPECT_EQ(ui::icon::pixmap("save", 32, Qt::black, 1.0, Qt::RightToLeft).toImage(),
              ui::icon::pixmap("save", 32, Qt::black).toImage())
        << "an icon without a direction stays as it is";
}

TEST(RightToLeft, AnAmountFieldKeepsItsDigitsLeftToRightWithItsIconAtTheStartOfTheForm) {
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* amount = new ui::NumberField(2);
    amount->setLeadingIcon("payments");
    auto* words = new ui::TextField;
    words->setLeadingIcon("notes");
    column->addWidget(amount);
    column->addWidget(words);
    form.resize(400, 120);
    form.show();
    // The icon's side in each field: true when it is on the right half.
    const auto iconOnRight = [](QLineEdit* field) {
        QCoreApplication::processEvents();
        for (auto* child : field->findChildren<QWidget*>()) {
            if (child->isVisible() && child->geometry().width() < field->width() / 2)
                return child->geometry().center().x() > field->width() / 2;
        }
        ADD_FAILURE() << "no icon";
        return false;
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft, Qt::LeftToRight}) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        form.setLayoutDirection(direction);
        EXPECT_EQ(iconOnRight(words), rtl);
        EXPECT_EQ(iconOnRight(amount), rtl) << "the amount's icon is where the other fields have theirs";
        EXPECT_EQ(amount->layoutDirection(), Qt::LeftToRight) << "digits read left to right";
        EXPECT_EQ(amount->alignment() & Qt::AlignHorizontal_Mask, rtl ? Qt::AlignRight : Qt::AlignLeft);
    }
}

class DialogTest : public ::testing::Test {
protected:
    QWidget window;
    QWidget* host = new QWidget(&window);
    void SetUp() override {
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST_F(DialogTest, TheNonClosableVariantIgnoresEscapeTheCloseButtonAndClicksBeside) {
    QPointer<QWidget> dialog = new ui::Dialog(host, ui::Dialog::Options::nonClosable("Open register"));
    static_cast<ui::Dialog*>(dialog.data())->open();
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->close());
    EXPECT_FALSE(window.close()) << "the window stays open under it";
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(gone(dialog));
}

TEST_F(DialogTest, TheClosableOneEndsOnEscapeAndOnAClickBeside) {
    int results = 0;
    for (int way = 0; way < 2; ++way) {
        auto* dialog = new ui::Dialog(host, {.title = "Edit"});
        QObject::connect(dialog, &ui::Dialog::finished, [&](int r) { results += r == ui::Dialog::Rejected; });
        QPointer<QWidget> watched = dialog;
        dialog->open();
        if (way == 0) QTest::keyClick(dialog, Qt::Key_Escape);
        if (way == 1) QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(gone(watched)) << way;
    }
    EXPECT_EQ(results, 2);
}

TEST_F(DialogTest, ATallCardFitsTheWindowAndScrolls) {
    auto* dialog = new ui::Dialog(host, {.title = "Tall"});
    auto* tall = new QWidget;
    tall->setFixedHeight(900);
    dialog->bodyLayout()->addWidget(tall);
    dialog->open();
    EXPECT_TRUE(window.rect().contains(dialog->cardGeometry()));
    window.resize(1024, 600);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.rect().contains(dialog->cardGeometry()));
    EXPECT_LE(dialog->cardGeometry().height(), 600 - 2 * 16);
    delete dialog;
}

// A body taller than the window scrolls beneath the actions: they stay whole and in sight at the
// card's foot, before and after the body is scrolled, at the smallest screen and a larger one.
TEST_F(DialogTest, TheActionsOfATallCardStayInSightWhileItsBodyScrolls) {
    auto* dialog = new ui::Dialog(host, {.title = "Tall", .width = 1050});
    auto* tall = new QWidget;
    tall->setFixedHeight(1400);
    dialog->bodyLayout()->addWidget(tall);
    auto* save = new QPushButton("Save");
    dialog->addAction(save);
    dialog->open();
    auto* scroll = dialog->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    for (const QSize size : {QSize(1024, 600), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        QCoreApplication::processEvents();
        const QRect card = dialog->cardGeometry();
        ASSERT_TRUE(window.rect().contains(card));
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the body scrolls";
        for (const int position : {0, scroll->verticalScrollBar()->maximum()}) {
            scroll->verticalScrollBar()->setValue(position);
            QCoreApplication::processEvents();
            EXPECT_FALSE(scroll->isAncestorOf(save)) << "the action does not scroll with the body";
            const QRect shown(save->mapTo(dialog, QPoint(0, 0)), save->size());
            EXPECT_TRUE(save->isVisible());
            EXPECT_TRUE(card.contains(shown)) << "whole, inside the card, at scroll " << position;
            EXPECT_LE(card.bottom() - shown.bottom(), 48) << "at the card's foot";
            EXPECT_EQ(window.childAt(dialog->mapTo(&window, shown.center())), save) << "nothing covers it";
        }
    }
    delete dialog;
}

// A body that fits the window is shown whole above its actions: nothing of it is cut or scrolls
// (a payment dialog's last field used to lose its foot).
TEST_F(DialogTest, ABodyThatFitsIsShownWholeAboveItsActions) {
    auto* dialog = new ui::Dialog(host, {.title = "Record a payment"});
    auto* last = new QWidget;
    last->setFixedHeight(44);
    auto* first = new QWidget;
    first->setFixedHeight(60);
    dialog->bodyLayout()->addWidget(first);
    dialog->bodyLayout()->addWidget(last);
    dialog->addAction(new QPushButton("Record"));
    dialog->open();
    QCoreApplication::processEvents();
    auto* scroll = dialog->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "nothing to scroll";
    const QRect inView(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inView))
        << "the last field ends at " << inView.bottom() << ", the body at "
        << scroll->viewport()->rect().bottom();
    delete dialog;
}

TEST_F(DialogTest, ADialogOpenedOverAnotherStaysAboveItAndBothAboveLaterChildren) {
    auto* first = new ui::Dialog(host, {.title = "Settings"});
    first->open();
    auto* second = new ui::Dialog(first, {.title = "Editor"});
    second->open();
    auto* later = new QWidget(&window);
    later->show();
    QCoreApplication::processEvents();
    const QObjectList order = window.children();
    const auto at = [&](QObject* o) { return order.indexOf(o); };
    EXPECT_LT(at(later), at(first));
    EXPECT_LT(at(first), at(second)) << "the editor is painted over the dialog that opened it";
    QWidget* hit = window.childAt(second->cardGeometry().center());
    EXPECT_TRUE(hit == second || second->isAncestorOf(hit));
    second->reject();
    first->reject();
}

TEST_F(DialogTest, AHostGoingWithTheWidgetThatHadTheKeyboardDoesNotGiveItTheKeyboardBack) {
    QApplication::setActiveWindow(&window);
    auto* panel = new QWidget(&window);
    panel->setFocusPolicy(Qt::ClickFocus);
    auto* button = new QWidget(panel);
    panel->show();
    panel->setFocus();
    const QWidget* dead = panel;
    auto* dialog = new ui::Dialog(button, {.title = "Lock"});
    dialog->open();
    delete panel;  // the dialog ends with its host, while the panel is being destroyed
    EXPECT_NE(QApplication::focusWidget(), dead);
    EXPECT_NE(window.focusWidget(), dead);
}

TEST_F(DialogTest, ConfirmAnswersWithTheButtonPressed) {
    std::optional<bool> answer;
    ui::Dialog* dialog =
        ui::confirm(host, "Delete", "Delete it?", "Delete", "Cancel", true, [&](bool yes) { answer = yes; });
    QTest::mouseClick(dialog->findChild<QAbstractButton*>("confirmButton"), Qt::LeftButton);
    EXPECT_EQ(answer, true);
    dialog =
        ui::confirm(host, "Delete", "Delete it?", "Delete", "Cancel", true, [&](bool yes) { answer = yes; });
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(answer, false);
}

// A keypad dialog at the smallest screen and a larger one, in both reading directions: short enough to
// leave room beneath it, narrow enough to leave room beside it, or filling the window. A notice posted
// while it is open moves nothing on it: every widget of the dialog keeps its place on screen, and a tap
// meant for a key lands on that key, beneath the notice too. The notice shows whole in the window,
// clear of the card where the window has room for it; where it must cover the card, it does so along
// the window's top edge and lets every tap through, on its action's place too. Once the dialog has
// gone, the notice is back at the window's bottom edge.
TEST_F(DialogTest, ANoticeShownOverAnOpenDialogMovesNothingOnIt) {
    test::FakeClock clock;
    auto& queue = ui::NoticeQueue::of(&window);
    queue.setClock(std::shared_ptr<Clock>(std::shared_ptr<void>(), &clock));
    struct Case {
        QSize window;
        int width;       // of the card
        int filler;      // height of the body beneath the keypad
        bool roomAside;  // the window has room for the notice beneath or beside the card
        const char* what;
    };
    const Case cases[] = {
        {{1024, 600}, 360, 0, true, "short: room beneath"},
        {{1024, 600}, 420, 400, true, "filling the height: room beside"},
        {{1024, 600}, 920, 300, false, "filling the window: over the top"},
        {{1366, 768}, 360, 900, true, "taller than the window: room beside"},
        {{1366, 768}, 1060, 300, false, "filling the window: over the top"},
    };
    const QMargins shadow(ui::NoticeQueue::kShadow, ui::NoticeQueue::kShadow, ui::NoticeQueue::kShadow,
                          ui::NoticeQueue::kShadow);
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1x%2 at %3,%4")
            .arg(r.width())
            .arg(r.height())
            .arg(r.x())
            .arg(r.y())
            .toStdString();
    };
    for (const Case& c : cases) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.window.width()) +
                         (direction == Qt::RightToLeft ? ", right to left" : ""));
            window.setLayoutDirection(direction);
            window.resize(c.window);
            QCoreApplication::processEvents();
            auto* dialog = new ui::Dialog(host, {.width = c.width});
            auto* keypad = new ui::PinKeypad(ui::PinKeypad::LastKey::Clear, {});
            dialog->bodyLayout()->addWidget(keypad);
            auto* filler = new QWidget;
            filler->setFixedHeight(c.filler);
            dialog->bodyLayout()->addWidget(filler);
            dialog->addAction(new QPushButton("Login"));
            dialog->open();
            QCoreApplication::processEvents();
            const QRect card = dialog->cardGeometry();
            std::vector<std::pair<QWidget*, std::string>> before;
            for (QWidget* w : dialog->findChildren<QWidget*>())
                before.emplace_back(w, text(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())));

            ui::Notice wrongPin{.text = "Invalid PIN", .ground = QColor(0xF44336), .actionText = "Details"};
            wrongPin.action = [] {};
            queue.add(wrongPin);
            QCoreApplication::processEvents();
            QWidget* notice = queue.currentWidget();
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(text(dialog->cardGeometry()), text(card));
            for (const auto& [w, at] : before)
                EXPECT_EQ(text(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())), at)
                    << w->metaObject()->className();
            EXPECT_TRUE(window.rect().contains(notice->geometry())) << "whole in the window";
            const QRect ground = notice->geometry().marginsRemoved(shadow);
            if (c.roomAside) {
                EXPECT_FALSE(ground.intersects(card)) << "clear of the card";
            } else {
                EXPECT_TRUE(ground.intersects(card));
                EXPECT_EQ(ground.top(), 16) << "along the window's top edge";
                QAbstractButton* action = queue.currentAction();
                ASSERT_NE(action, nullptr);
                const QWidget* hit = window.childAt(action->mapTo(&window, action->rect().center()));
                EXPECT_TRUE(hit && dialog->isAncestorOf(hit)) << "the tap reaches the card";
            }

            // Each key, at its centre and where the notice covers it, takes the tap meant for it.
            std::vector<int> pressed, meant;
            QObject::connect(keypad, &ui::PinKeypad::digitPressed, [&](int d) { pressed.push_back(d); });
            for (int digit = 0; digit <= 9; ++digit) {
                QAbstractButton* key = keypad->digitKey(digit);
                const QRect at(key->mapTo(&window, QPoint(0, 0)), key->size());
                std::vector<QPoint> taps{at.center()};
                if (const QRect covered = at.intersected(ground); !covered.isEmpty())
                    taps.push_back(covered.center());
                for (const QPoint tap : taps) {
                    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, tap);
                    meant.push_back(digit);
                }
            }
            EXPECT_EQ(pressed, meant);

            dialog->reject();
            QCoreApplication::processEvents();
            EXPECT_EQ(queue.currentWidget()->geometry().marginsRemoved(shadow).bottom(),
                      window.height() - 1 - 16)
                << "back along the bottom edge";
            queue.clear();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    window.setLayoutDirection(Qt::LeftToRight);
}

TEST(NoticeQueue, NoticesShowOneAtATimeInOrderEachForItsDuration) {
    test::FakeClock clock;
    QWidget window;
    window.resize(800, 600);
    auto& queue = ui::NoticeQueue::of(&window);
    queue.setClock(std::shared_ptr<Clock>(std::shared_ptr<void>(), &clock));
    queue.add({.text = "one", .duration = 1s});
    queue.add({.text = "four by default"});
    queue.add({.text = "two", .duration = 2s});
    queue.add({.text = "at most four", .duration = 10s});

    std::vector<std::pair<int, QString>> shown;  // (elapsed ms, text) each time the notice on screen changes
    QString last = queue.current()->text;
    shown.emplace_back(0, last);
    for (int ms = 0; ms < 12'000; ms += 100) {
        clock.advance(100ms);
        const QString now = queue.current() ? queue.current()->text : QString();
        if (now != last) shown.emplace_back(ms + 100, last = now);
    }
    EXPECT_EQ(
        shown,
        (std::vector<std::pair<int, QString>>{
            {0, "one"}, {1000, "four by default"}, {5000, "two"}, {7000, "at most four"}, {11000, ""}}));
}

TEST(NoticeQueue, ANoticeGoesWithItsOwner) {
    test::FakeClock clock;
    QWidget window;
    auto& queue = ui::NoticeQueue::of(&window);
    queue.setClock(std::shared_ptr<Clock>(std::shared_ptr<void>(), &clock));
    auto* owner = new QObject;
    queue.add({.text = "Invalid PIN", .owner = owner});
    queue.add({.text = "Invalid PIN again", .owner = owner});
    queue.add({.text = "Synced"});
    delete owner;
    ASSERT_NE(queue.current(), nullptr);
    EXPECT_EQ(queue.current()->text, "Synced");
    EXPECT_TRUE(queue.waiting().isEmpty());
}

// A window that goes with a notice shown and others waiting: its children go after it has said so,
// and one owning the notice shown withdraws it; nothing more is shown into the window going.
TEST(NoticeQueue, AWindowGoingShowsNothingMoreWhenAChildWithdrawsItsNotice) {
    test::FakeClock clock;
    auto* window = new QWidget;
    window->resize(800, 600);
    auto* owner = new QWidget(window);  // goes before the queue, made later
    auto* field = new QLineEdit(window);
    auto& queue = ui::NoticeQueue::of(window);
    queue.setClock(std::shared_ptr<Clock>(std::shared_ptr<void>(), &clock));
    window->show();
    field->setFocus();
    queue.add({.text = "Printing error", .owner = owner});
    queue.add({.text = "Receipt printed"});
    ASSERT_NE(queue.currentWidget(), nullptr);

    bool going = false;
    std::vector<QString> shownWhileGoing;
    QObject::connect(window, &QObject::destroyed, [&] { going = true; });
    QObject::connect(&queue, &ui::NoticeQueue::changed, [&] {
        if (going && queue.current()) shownWhileGoing.push_back(queue.current()->text);
    });
    delete window;
    EXPECT_TRUE(going);
    EXPECT_TRUE(shownWhileGoing.empty()) << shownWhileGoing.front().toStdString();
}

// A notice may offer one action: a click on its button runs it once and takes the notice away; it
// stays up to 10 s, long enough to reach. A notice without one lets every click through.
TEST(NoticeQueue, ANoticesActionRunsOnceAndTakesTheNoticeAway) {
    test::FakeClock clock;
    QWidget window;
    window.resize(800, 600);
    window.show();
    auto& queue = ui::NoticeQueue::of(&window);
    queue.setClock(std::shared_ptr<Clock>(std::shared_ptr<void>(), &clock));
    int runs = 0;
    queue.add({.text = "Receipt not printed", .duration = 30s, .actionText = "Print again", .action = [&] {
                   ++runs;
               }});
    queue.add({.text = "Synced"});
    ASSERT_NE(queue.currentAction(), nullptr);
    EXPECT_EQ(queue.current()->duration, 10s);
    EXPECT_EQ(queue.currentAction()->text(), "Print again");
    EXPECT_TRUE(queue.currentAction()->isVisible());
    EXPECT_TRUE(queue.currentWidget()->geometry().contains(
        queue.currentAction()->mapTo(&window, queue.currentAction()->rect().center())));

    QAbstractButton* action = queue.currentAction();
    QTest::mouseClick(action, Qt::LeftButton);
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    ASSERT_NE(queue.current(), nullptr);
    EXPECT_EQ(queue.current()->text, "Synced");
    EXPECT_EQ(queue.currentAction(), nullptr);
    EXPECT_TRUE(queue.currentWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// An empty state's title and explanation get the height their lines take at the width they are
// given, in any room and language: nothing cut at the bottom, no line drawn over another.
TEST(EmptyState, ItsTitleAndTextGetTheLinesTheyNeed) {
    struct Case {
        const char* title;
        const char* text;
    };
    const Case texts[] = {
        {"No products found", "Try adjusting your search or filter."},
        {"Aucun produit trouvé", "Essayez de modifier la recherche ou le filtre"},
        {"لم يتم العثور على منتجات", "جرّب تعديل البحث أو عامل التصفية"},
    };
    for (const int width : {240, 588, 900}) {
        for (const Case& c : texts) {
            SCOPED_TRACE(std::to_string(width) + " " + c.title);
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            auto* state = new ui::EmptyState("inventory_2", {}, &window);
            state->setTexts(QString::fromUtf8(c.title), QString::fromUtf8(c.text));
            column->addWidget(state);
            window.resize(width, 440);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QCoreApplication::processEvents();
            for (const char* name : {"emptyTitle", "emptyText"}) {
                auto* label = state->findChild<QLabel*>(QString::fromLatin1(name));
                ASSERT_NE(label, nullptr);
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name << " is cut";
                EXPECT_TRUE(state->rect().contains(label->geometry())) << name;
            }
            const QRect title = state->findChild<QLabel*>(QStringLiteral("emptyTitle"))->geometry();
            const QRect text = state->findChild<QLabel*>(QStringLiteral("emptyText"))->geometry();
            EXPECT_LE(title.bottom(), text.top()) << "the title and the text do not overlap";
        }
    }
}

TEST(PagedGrid, ThirteenItemsAreAPageOfTwelveAndOneOfOne) {
    QStringList items;
    for (int i = 1; i <= 13; ++i) items << QString::number(i);
    QStringListModel model(items);
    ui::PagedGrid grid({}, 12);
    grid.setModel(&model);
    auto* page = grid.pages();
    EXPECT_EQ(page->rowCount(), 12);
    EXPECT_EQ(grid.pageCount(), 2);
    EXPECT_FALSE(grid.previousButton()->isEnabled());
    QTest::mouseClick(grid.nextButton(), Qt::LeftButton);
    EXPECT_EQ(grid.page(), 1);
    ASSERT_EQ(page->rowCount(), 1);
    EXPECT_EQ(page->index(0, 0).data().toString(), "13");
    EXPECT_FALSE(grid.nextButton()->isEnabled());

    // Rows removed from the source: the page it was on no longer exists, so it moves back.
    model.removeRows(12, 1);
    EXPECT_EQ(grid.pageCount(), 1);
    EXPECT_EQ(grid.page(), 0);
    EXPECT_EQ(page->rowCount(), 12);
}

// A page of twelve tiles fits the view whatever its size: never cut in a small one, growing to fill a
// large one, each tile within its bounds of shape.
TEST(GridView, APageOfTilesFitsTheViewAndGrowsWithIt) {
    const ui::GridView::TileRule rule{.spacing = 12, .aspect = 0.72, .fitCount = 12, .maxAspect = 1.0};
    QSize previous;
    for (const QSize area : {QSize(590, 420), QSize(900, 580), QSize(1380, 650), QSize(1300, 1000)}) {
        SCOPED_TRACE(area.width());
        const ui::GridView::Fit fit = ui::GridView::fitFor(area, rule);
        const int rows = (12 + fit.columns - 1) / fit.columns;
        EXPECT_LE(fit.columns * (fit.tile.width() + rule.spacing), area.width() + rule.spacing);
        EXPECT_LE(rows * (fit.tile.height() + rule.spacing), area.height() + rule.spacing) << "no row is cut";
        const double shape = static_cast<double>(fit.tile.width()) / fit.tile.height();
        EXPECT_GE(shape, 0.72 - 0.01);
        EXPECT_LE(shape, 1.0 + 0.01);
        if (previous.isValid()) {
            EXPECT_GT(fit.tile.width() * fit.tile.height(), previous.width() * previous.height());
        }
        previous = fit.tile;
    }
}

// A footer (a "load more" button) sits a spacing below the last row of tiles, inside the margins, and
// scrolls with them: at the end of the list it shows whole; once hidden, the list ends at its tiles.
TEST(GridView, AFooterComesBelowTheLastTilesAndScrollsWithThem) {
    QStringListModel model;
    QStringList words;
    for (int i = 0; i < 40; ++i) words << QString::number(i);
    model.setStringList(words);
    QWidget window;
    window.resize(600, 400);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new ui::GridView({.spacing = 10, .columns = 2, .tileHeight = 50}, &window);
    layout->addWidget(view);
    view->setMargins(QMargins(20, 8, 20, 16));
    view->setModel(&model);
    auto* footer = new QPushButton(QStringLiteral("More"));
    view->setFooter(footer);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }));

    const auto inViewport = [&](QWidget* w) {
        return QRect(w->mapTo(view->viewport(), QPoint(0, 0)), w->size());
    };
    const int step = 50 + 10;
    EXPECT_EQ(view->viewport()->geometry().left(), view->contentsRect().left() + 20);
    EXPECT_EQ(view->viewport()->geometry().top(), view->contentsRect().top() + 8);
    for (const int value : {0, bar->maximum() / 2, bar->maximum()}) {
        SCOPED_TRACE(value);
        bar->setValue(value);
        QCoreApplication::processEvents();
        const QRect last = view->visualRect(model.index(39));
        EXPECT_EQ(inViewport(footer).top(), last.top() + step) << "a spacing below the last tiles";
        EXPECT_EQ(inViewport(footer).center().x(), view->viewport()->rect().center().x());
    }
    EXPECT_TRUE(view->viewport()->rect().contains(inViewport(footer))) << "at the end it shows whole";
    EXPECT_EQ(view->viewport()->rect().bottom() - inViewport(footer).bottom(), 10);

    footer->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 20 * step - view->viewport()->height());
}

TEST(InputFilters, KeepWhatTheFieldMayHold) {
    const auto money = ui::filters::decimal(2);
    const std::pair<const char*, const char*> amounts[] = {
        {"12.345", "12.34"}, {"1a2", "1"}, {".5", ".5"}, {"1..2", "1."}, {"-3", ""}, {"007.10", "007.10"}};
    for (const auto& [typed, kept] : amounts) EXPECT_EQ(money(typed), kept) << typed;
    EXPECT_EQ(ui::filters::decimal(3)("1.2345"), "1.234");
    EXPECT_EQ(ui::filters::decimal(0)("12.5"), "12");
    EXPECT_EQ(ui::filters::digits(4)("12a345"), "1234");

    ui::NumberField field;
    QTest::keyClicks(&field, "12.3x45");
    EXPECT_EQ(field.text(), "12.34");
    EXPECT_EQ(field.value(), 12.34);
}

}  // namespace
