// The guard of a form's keys, on the kit's clock: keys are sent as the window system sends them, each
// with the time it was typed, to a field inside the form or to one outside it (the screen before).
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "core/ui/dialog.h"
#include "core/ui/key_guard.h"
#include "fake_clock.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

// A window with a field of the screen before and the guarded form: a field and a button.
struct GuardedForm {
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    QWidget window;
    QLineEdit* elsewhere = nullptr;  // the screen before: a PIN field, say
    QWidget* form = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;
    ui::KeyGuard* guard = nullptr;
    QString presses, releases;  // the keys that reached the field
    int enters = 0;             // the Enters the field took
    quint64 stamp;              // the window system's time, on from the last form's

    GuardedForm() {
        static quint64 start = 5'000'000;
        stamp = start += 1'000'000;
        window.resize(400, 300);
        auto* column = new QVBoxLayout(&window);
        elsewhere = new QLineEdit(&window);
        column->addWidget(elsewhere);
        form = new QWidget(&window);
        auto* inside = new QVBoxLayout(form);
        field = new QLineEdit(form);
        button = new QPushButton(QStringLiteral("Open"), form);
        inside->addWidget(field);
        inside->addWidget(button);
        column->addWidget(form);
        form->hide();
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        guard = ui::guardKeys(form, field, clock);
        field->installEventFilter(&recorder);
        QObject::connect(field, &QLineEdit::returnPressed, [this] { ++enters; });
    }

    void showForm() { form->show(); }
    // Time goes by for the typist and the terminal alike.
    void wait(std::chrono::milliseconds time) {
        stamp += quint64(time.count());
        clock->advance(time);
    }
    // The terminal is busy: the keys typed meanwhile reach it only afterwards.
    void busy(std::chrono::milliseconds time) { clock->advance(time); }

    // '\r' is Return, '\n' the keypad's Enter.
    void send(QWidget* to, QEvent::Type type, QChar ch, bool repeat = false) {
        const int code = ch == QLatin1Char('\r')   ? int(Qt::Key_Return)
                         : ch == QLatin1Char('\n') ? int(Qt::Key_Enter)
                                                   : ch.toLatin1();
        const Qt::KeyboardModifiers modifiers = code == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QKeyEvent event(type, code, modifiers, QString(ch), repeat);
        event.setTimestamp(stamp);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(to, &event);
    }
    // Each key 150 ms after the one before, held for 60 ms.
    void type(QWidget* to, const char* text) {
        for (; *text; ++text) {
            wait(90ms);
            send(to, QEvent::KeyPress, QLatin1Char(*text));
            wait(60ms);
            send(to, QEvent::KeyRelease, QLatin1Char(*text));
        }
    }
    // The cashier reads the form, then presses Enter.
    void enterAfterAPause() {
        wait(600ms);
        type(field, "\r");
    }
    // A key held down: its press to `pressedIn`, then `repeats` repeats 30 ms apart and its release to
    // `to` (the keyboard went from one to the other meanwhile).
    void hold(QWidget* pressedIn, QWidget* to, char key, int repeats) {
        send(pressedIn, QEvent::KeyPress, QLatin1Char(key));
        for (int i = 0; i < repeats; ++i) {
            wait(30ms);
            send(to, QEvent::KeyRelease, QLatin1Char(key), true);
            send(to, QEvent::KeyPress, QLatin1Char(key), true);
        }
        wait(30ms);
        send(to, QEvent::KeyRelease, QLatin1Char(key));
    }

    struct Recorder : QObject {
        GuardedForm* owner;
        explicit Recorder(GuardedForm* o) : owner(o) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
                const QString text = static_cast<QKeyEvent*>(event)->text();
                (event->type() == QEvent::KeyPress ? owner->presses : owner->releases) += text;
            }
            return false;
        }
    } recorder{this};
};

// Every key reaches the field; an Enter confirms only when it is typed for the form: not in its first
// half second on screen, not in a run of typing begun elsewhere.
TEST(KeyGuard, EveryKeyReachesTheFormButAnEnterTypedForTheScreenBefore) {
    struct Case {
        const char* name;
        std::function<void(GuardedForm&)> script;
        const char* presses;  // what reached the field ('\r' Return, '\n' the keypad's Enter)
        const char* releases;
        int enters;  // the Enters the field took
    };
    const Case cases[] = {
        {"in the form's first half second on screen its digits are taken and its Enter held back; an "
         "Enter after it confirms",
         [](GuardedForm& t) {
             t.showForm();
             t.wait(100ms);
             t.type(t.field, "5\r");
             t.enterAfterAPause();
         },
         "5\r", "5\r", 1},
        {"digits typed on at once past a PIN reach the field; the Enter of that run is held back and the "
         "next one, after a pause, confirms",
         [](GuardedForm& t) {
             t.showForm();
             t.wait(600ms);
             t.type(t.elsewhere, "1234");
             t.type(t.field, "150\r");
             t.enterAfterAPause();
         },
         "150\r", "150\r", 1},
        {"only a pause ends the run: Enters typed on in it, held back themselves, are held back too",
         [](GuardedForm& t) {
             t.showForm();
             t.wait(600ms);
             t.type(t.elsewhere, "12");
             t.type(t.field, "3\r\r");
             t.wait(300ms);
             t.type(t.field, "4\n");
             t.wait(600ms);
             t.type(t.field, "\n");
         },
         "34\n", "34\n", 1},
        {"the PIN pad's Enter, held up until the form has been on screen long since, is held back by when "
         "it was typed",
         [](GuardedForm& t) {
             t.type(t.elsewhere, "1234");
             t.showForm();
             t.busy(800ms);
             t.type(t.field, "\n9");
             t.enterAfterAPause();
         },
         "9\r", "9\r", 1},
        {"the PIN pad's Enter pressed before the last digit's release is held back, however late it comes",
         [](GuardedForm& t) {
             t.type(t.elsewhere, "123");
             t.wait(90ms);
             const quint64 four = t.stamp;
             t.send(t.elsewhere, QEvent::KeyPress, QLatin1Char('4'));
             t.stamp = four + 60;
             t.send(t.elsewhere, QEvent::KeyRelease, QLatin1Char('4'));
             t.showForm();
             t.busy(800ms);
             t.stamp = four + 50;
             t.send(t.field, QEvent::KeyPress, QLatin1Char('\n'));
             t.stamp = four + 110;
             t.send(t.field, QEvent::KeyRelease, QLatin1Char('\n'));
             t.enterAfterAPause();
         },
         "\r", "\r", 1},
        {"typing begun in the form confirms at its Enter, and the form's own Enter, passed on beyond it, "
         "keeps the typing the form's",
         [](GuardedForm& t) {
             t.showForm();
             t.wait(600ms);
             t.type(t.field, "7\r8\r");
         },
         "7\r8\r", "7\r8\r", 2},
        {"uncovered, the form holds back the Enter typed to the dialog over it and takes the digits typed "
         "on",
         [](GuardedForm& t) {
             t.showForm();
             t.wait(600ms);
             auto* lock = new ui::Dialog(t.field, ui::Dialog::Options::nonClosable());
             auto* pin = new QLineEdit(lock);
             lock->bodyLayout()->addWidget(pin);
             lock->open();
             t.type(pin, "1234");
             lock->accept();
             t.type(t.field, "\r2");
             t.enterAfterAPause();
         },
         "2\r", "2\r", 1},
        {"uncovered without a key, the form holds back an Enter in its first half second on screen again",
         [](GuardedForm& t) {
             t.showForm();
             t.wait(600ms);
             auto* dialog = new ui::Dialog(t.field, ui::Dialog::Options());
             dialog->open();
             t.wait(2s);
             dialog->reject();
             t.wait(100ms);
             t.type(t.field, "3\r");
             t.enterAfterAPause();
         },
         "3\r", "3\r", 1},
        {"a held Enter repeats into the form only when the form took its press; a held digit always does",
         [](GuardedForm& t) {
             t.showForm();
             t.wait(600ms);
             t.hold(t.elsewhere, t.field, '\r', 2);
             t.hold(t.elsewhere, t.field, '8', 2);
             t.wait(600ms);
             t.hold(t.field, t.field, '\r', 1);
         },
         // A repeat's release comes before its press.
         "88\r\r", "888\r\r", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedForm t;
        c.script(t);
        EXPECT_EQ(t.presses, QString::fromLatin1(c.presses));
        EXPECT_EQ(t.releases, QString::fromLatin1(c.releases));
        EXPECT_EQ(t.enters, c.enters);
    }
}

// The form's field takes the keyboard as the form first appears, its text selected so that typing
// replaces it, in a dialog too; the guard says when the form starts taking an Enter, after it appeared
// and again after it was uncovered. The mouse is left alone.
TEST(KeyGuard, TheFieldTakesTheKeyboardAtOnceAndClicksCountAtOnce) {
    GuardedForm t;
    int onScreen = 0, settled = 0, clicks = 0;
    QObject::connect(t.guard, &ui::KeyGuard::onScreen, [&] { ++onScreen; });
    QObject::connect(t.guard, &ui::KeyGuard::settled, [&] { ++settled; });
    QObject::connect(t.button, &QPushButton::clicked, [&] { ++clicks; });
    EXPECT_EQ(ui::KeyGuard::of(t.form), t.guard);
    t.wait(1s);
    EXPECT_FALSE(t.guard->isSettled()) << "a hidden form takes no Enter";

    t.field->setText(QStringLiteral("0.00"));
    t.showForm();
    EXPECT_EQ(onScreen, 1);
    EXPECT_EQ(t.window.focusWidget(), t.field) << "at once";
    EXPECT_EQ(t.field->selectedText(), "0.00");
    QTest::mouseClick(t.button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "a click counts at once";
    t.wait(ui::KeyGuard::kSettle - 1ms);
    EXPECT_FALSE(t.guard->isSettled());
    t.wait(1ms);
    EXPECT_TRUE(t.guard->isSettled());
    EXPECT_EQ(settled, 1);
    t.field->setFocus();  // back from the button clicked

    // Covered and uncovered: the keyboard comes back to the field, the form's figure selected again.
    auto* dialog = new ui::Dialog(t.field, ui::Dialog::Options());
    dialog->open();
    EXPECT_NE(t.window.focusWidget(), t.field);
    dialog->reject();
    EXPECT_EQ(onScreen, 2) << "uncovered";
    EXPECT_FALSE(t.guard->isSettled());
    EXPECT_EQ(t.window.focusWidget(), t.field);
    EXPECT_EQ(t.field->selectedText(), "0.00");
    t.wait(ui::KeyGuard::kSettle);
    EXPECT_TRUE(t.guard->isSettled());
    EXPECT_EQ(settled, 2);

    // What the cashier typed is not selected again.
    t.type(t.field, "25");
    dialog = new ui::Dialog(t.field, ui::Dialog::Options());
    dialog->open();
    dialog->reject();
    EXPECT_EQ(t.window.focusWidget(), t.field);
    EXPECT_EQ(t.field->text(), "25");
    EXPECT_EQ(t.field->selectedText(), QString());

    t.form->hide();
    EXPECT_FALSE(t.guard->isSettled());

    // A guarded dialog: its field keeps the keyboard it took as the dialog opened.
    auto* guarded = new ui::Dialog(&t.window, ui::Dialog::Options());
    auto* amount = new QLineEdit(QStringLiteral("200.00"), guarded);
    guarded->bodyLayout()->addWidget(new QLineEdit(guarded));
    guarded->bodyLayout()->addWidget(amount);
    ui::guardKeys(guarded, amount, t.clock);
    guarded->open();
    EXPECT_EQ(t.window.focusWidget(), amount);
    EXPECT_EQ(amount->selectedText(), "200.00");
}

}  // namespace
