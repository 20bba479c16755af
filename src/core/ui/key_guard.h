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

// Keeps a form from acting on keys typed for what was on screen before it. A register form comes on
// screen straight after a PIN screen (sign-in, switch user) or from under the lock screen, while the
// Enter typed there may still be on its way; a form that takes money figures must not let such a key
// confirm it.
//
// The form takes no key, press or release, until it has been on screen for kSettle since it appeared
// or was last uncovered (a dialog over it closed); `settled` says when (the moment to give its field
// the keyboard). Once settled it takes a key press unless the press belongs to a run of keys begun
// before: one that comes less than kSettle after the last key that was not the form's (typed
// elsewhere, or refused here). The gap is measured between the keys' own times where the window
// system gives them (when each was typed, however late it is delivered: keys held up while the
// terminal was busy count from when they were typed), else between their arrivals on `clock`. A
// refused key lengthens the run, so the typing has to pause before the form takes anything. A held
// key's repeats reach the form only when it took the first press, a release only when it took the
// press. Mouse input is left as it is.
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

    // Whether the form has been on screen long enough to take keys.
    bool isSettled() const { return settled_; }

    // The guard of `form`, if it has one.
    static KeyGuard* of(const QWidget* form);

    static void followKeyboard();

Q_SIGNALS:
    // The form starts taking keys (after it appeared, after it was uncovered).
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
    enum class Verdict { undecided, taken, refused, notOurs };

    bool onKey(QWidget* receiver, QKeyEvent* key);
    void decide(QKeyEvent* key, bool inside);
    void restart();
    bool isOver(const QWidget* dialog) const;

    QPointer<QWidget> form_;
    std::shared_ptr<Clock> clock_;
    TimerHandle settleTimer_;
    bool settled_ = false;
    KeyTime lastForeign_;
    QSet<int> held_;  // the keys whose presses the form took, until their release

    // The key event on its way now.
    KeyId current_;
    KeyTime currentTime_;
    Verdict verdict_ = Verdict::undecided;
};

// Guards `form`'s keys and gives `field` the keyboard, its text selected so that typing replaces it,
// the first time the form takes keys.
KeyGuard* guardKeys(QWidget* form, QLineEdit* field, std::shared_ptr<Clock> clock = systemClock());

}  // namespace kv::ui
