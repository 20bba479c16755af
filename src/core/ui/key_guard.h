#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <chrono>
#include <memory>

#include "core/time/clock.h"
#include "core/time/key_time.h"

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace kv::ui {

// Keeps a form from being confirmed by a key typed for what was on screen before it. A register form
// comes on screen straight after a PIN screen (sign-in, switch user) or from under the lock screen,
// while the Enter typed there (a PIN pad sends one after the PIN) may still be on its way; a form that
// takes money figures must not let such a key confirm a figure nobody typed.
//
// Every key the form is given reaches it, whenever it was typed, but for the confirming key (Return,
// keypad Enter). A press of that one confirms nothing and goes no further when
//  - the form has been on screen less than kSettle since it appeared or was last uncovered (a dialog
//    over it closed), or
//  - it belongs to a run of typing begun for the screen before. A run is key presses (repeats
//    included), wherever they went, each less than kSettle after the one before; it began before
//    when one of its keys was not the form's (typed elsewhere, or before the form was made). Keys the
//    form takes, the Enters it holds back among them, do not end the run: only a pause does. A PIN
//    typed on at once into the figure ("1234" then "150" and Enter) shows "150" in the field and the
//    Enter waits; the next Enter after a pause confirms what the field then shows.
// The gaps are measured between the keys' own times where the window system gives them (when each was
// typed, however late it is delivered: keys held up while the terminal was busy count from when they
// were typed), else between their arrivals on `clock`. A held Enter's repeats reach the form only when
// it took the first press, the release only when it took the press. Mouse input is left as it is.
//
// `onScreen` says when the form comes on screen (the moment to give its field the keyboard),
// `settled` when it starts taking a confirming key.
//
// The guard is a child of the form and goes with it. followKeyboard() starts following every key the
// application receives, so that a guard made later knows the last one typed before its form; the
// terminal's window calls it as it is made, and each guard does.
class KeyGuard : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSettle{500};

    explicit KeyGuard(QWidget* form, std::shared_ptr<Clock> clock = systemClock());
    ~KeyGuard() override;

    // Whether the form has been on screen long enough to take a confirming key.
    bool isSettled() const { return settled_; }

    // The guard of `form`, if it has one.
    static KeyGuard* of(const QWidget* form);

    static void followKeyboard();

Q_SIGNALS:
    // The form came on screen: it appeared, or a dialog over it closed.
    void onScreen();
    // The form starts taking a confirming key, kSettle after it came on screen.
    void settled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What tells one key event from the next while it goes from widget to widget.
    struct KeyId {
        const QKeyEvent* event = nullptr;
        int type = 0;
        int key = 0;
        quint64 stamp = 0;
        bool repeat = false;
        QString text;
        int modifiers = 0;
        bool operator==(const KeyId&) const = default;
    };
    enum class Verdict { undecided, passes, taken, refused, notOurs };

    bool onKey(QWidget* receiver, QKeyEvent* key);
    void decide(QKeyEvent* key, bool inside);
    void decideConfirming(QKeyEvent* key, bool inside);
    void restart();
    bool isOver(const QWidget* dialog) const;

    QPointer<QWidget> form_;
    std::shared_ptr<Clock> clock_;
    TimerHandle settleTimer_;
    bool settled_ = false;
    KeyTime lastKey_;                // the last key of the run of typing now
    bool runBeganElsewhere_ = true;  // whether a key of that run was not the form's
    QSet<int> held_;                 // the confirming keys whose presses the form took, until their release

    // The key event on its way now.
    KeyId current_;
    KeyTime currentTime_;
    Verdict verdict_ = Verdict::undecided;
};

// Guards `form`'s keys and gives `field` the keyboard the first time the form comes on screen (at
// once when it is on screen already). Until the user edits the field's text, the text is selected
// whenever the field has the keyboard (given back as a dialog over the form closes too), so that
// the first key typed replaces it.
KeyGuard* guardKeys(QWidget* form, QLineEdit* field, std::shared_ptr<Clock> clock = systemClock());

}  // namespace kv::ui
