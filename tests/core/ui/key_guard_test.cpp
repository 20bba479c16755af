// The guard of a form's keys, on the kit's clock: keys are sent as the window system sends them, each
// with the time it was typed, to a field inside the form or to one outside it (the screen before).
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
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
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

    void send(QWidget* to, QEvent::Type type, QChar ch, bool repeat = false) {
        const int code = ch == QLatin1Char('\r') ? int(Qt::Key_Return) : ch.toLatin1();
        QKeyEvent event(type, code, Qt::NoModifier, QString(ch), repeat);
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

TEST(KeyGuard, TheFormTakesOnlyTheKeysTypedForIt) {
    struct Case {
        const char* name;
        std::function<void(GuardedForm&)> script;
        const char* presses;  // what reached the field
        const char* releases;
        int enters;
    };
    const Case cases[] = {
        {"keys in the form's first half second on screen are refused, keys after it are taken",
         [](GuardedForm& t) {
             t.showForm();
             t.wait(100ms);
             t.type(t.field, "5\r");
             t.wait(600ms);
             t.type(t.field, "7\r");
         },
         "7\r", "7\r", 1},
        {"the Enter after a PIN typed elsewhere, held up until the form has settled, is refused by when "
         "it was typed",
         [](GuardedForm& t) {
             t.type(t.elsewhere, "1234");
             t.showForm();
             t.busy(800ms);
             t.type(t.field, "\r");
             t.wait(600ms);
             t.type(t.field, "9\r");
         },
         "9\r", "9\r", 1},
        {"refused keys lengthen the run until the typing pauses",
         [](GuardedForm& t) {
             t.showForm();
             t.wait(600ms);
             t.type(t.elsewhere, "12");
             t.type(t.field, "34");
             t.wait(300ms);
             t.type(t.field, "5");
             t.wait(600ms);
             t.type(t.field, "6");
         },
         "6", "6", 0},
        {"the form's own Enter, passed on beyond it, keeps the typing the form's",
         [](GuardedForm& t) {
             t.showForm();
             t.wait(600ms);
             t.type(t.field, "7\r8\r");
         },
         "7\r8\r", "7\r8\r", 2},
        {"uncovered, the form refuses the rest of what was typed to the dialog over it",
         [](GuardedForm& t) {
             t.showForm();
             t.wait(600ms);
             auto* lock = new ui::Dialog(t.field, ui::Dialog::Options::nonClosable());
             auto* pin = new QLineEdit(lock);
             lock->bodyLayout()->addWidget(pin);
             lock->open();
             t.type(pin, "1234");
             lock->accept();
             t.type(t.field, "\r");
             t.wait(600ms);
             t.type(t.field, "2\r");
         },
         "2\r", "2\r", 1},
        {"a held key repeats into the form only when the form took its press",
         [](GuardedForm& t) {
             t.send(t.elsewhere, QEvent::KeyPress, QLatin1Char('8'));
             t.showForm();
             t.wait(600ms);
             for (int i = 0; i < 2; ++i) {
                 t.send(t.field, QEvent::KeyRelease, QLatin1Char('8'), true);
                 t.send(t.field, QEvent::KeyPress, QLatin1Char('8'), true);
                 t.wait(30ms);
             }
             t.send(t.field, QEvent::KeyRelease, QLatin1Char('8'));
             t.wait(600ms);
             t.send(t.field, QEvent::KeyPress, QLatin1Char('9'));
             for (int i = 0; i < 2; ++i) {
                 t.wait(30ms);
                 t.send(t.field, QEvent::KeyRelease, QLatin1Char('9'), true);
                 t.send(t.field, QEvent::KeyPress, QLatin1Char('9'), true);
             }
             t.send(t.field, QEvent::KeyRelease, QLatin1Char('9'));
         },
         "999", "999", 0},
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

// The guard says when the form starts taking keys, after it appeared and again after it was
// uncovered; its field takes the keyboard the first time, its text selected. The mouse is left alone.
TEST(KeyGuard, SaysWhenTheFormSettlesAndLeavesClicksAlone) {
    GuardedForm t;
    int settled = 0, clicks = 0;
    QObject::connect(t.guard, &ui::KeyGuard::settled, [&] { ++settled; });
    QObject::connect(t.button, &QPushButton::clicked, [&] { ++clicks; });
    EXPECT_EQ(ui::KeyGuard::of(t.form), t.guard);
    t.wait(1s);
    EXPECT_FALSE(t.guard->isSettled()) << "a hidden form takes no key";

    t.field->setText(QStringLiteral("0.00"));
    t.showForm();
    QTest::mouseClick(t.button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "a click counts at once";
    t.wait(ui::KeyGuard::kSettle - 1ms);
    EXPECT_FALSE(t.guard->isSettled());
    t.wait(1ms);
    EXPECT_TRUE(t.guard->isSettled());
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(t.window.focusWidget(), t.field);
    EXPECT_EQ(t.field->selectedText(), "0.00");
    t.field->deselect();

    auto* dialog = new ui::Dialog(t.field, ui::Dialog::Options());
    dialog->open();
    dialog->reject();
    EXPECT_FALSE(t.guard->isSettled()) << "uncovered";
    t.wait(ui::KeyGuard::kSettle);
    EXPECT_TRUE(t.guard->isSettled());
    EXPECT_EQ(settled, 2);
    EXPECT_EQ(t.field->selectedText(), QString()) << "what the cashier typed is not selected again";

    t.form->hide();
    EXPECT_FALSE(t.guard->isSettled());
}

}  // namespace
