#pragma once

// Keys as the window system delivers them (header-only: only widget tests include it): each press and
// release carries the time it was typed, in milliseconds (QKeyEvent::timestamp()), however late the
// terminal gets to it. Keys QTest sends carry no time, so what judges keys by when they were typed
// would judge them by when a busy test machine delivers them.

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace kv::test {

// What a key typed on the keyboard goes to: the widget with the keyboard, else the active window.
inline QWidget* keyboard() {
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return QApplication::activeWindow();
}

// A key press or release sent to `to` as QTest sends it, with the time it was typed.
inline void sendKey(QWidget* to, QEvent::Type type, int code, const QString& text,
                    Qt::KeyboardModifiers modifiers, quint64 typedAt) {
    ASSERT_NE(to, nullptr);
    QKeyEvent event(type, code, modifiers, text);
    event.setTimestamp(typedAt);
    QSpontaneKeyEvent::setSpontaneous(&event);
    if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(to, typedAt, code, modifiers, text)) return;
    qApp->notify(to, &event);
}

// A person at the keyboard or the PIN pad, or a keyboard-wedge scanner, typing into whatever has the
// keyboard when each key comes. The window system's clock is one for the whole test program and moves
// on only as keys are typed and as pause() says; `delivered` runs after each press and release (what
// the event loop does before the next input comes).
class Typist {
public:
    struct Pace {
        std::chrono::milliseconds between;  // from one key's press to the next one's
        std::chrono::milliseconds held;     // from a key's press to its release
    };
    static constexpr Pace kPerson{std::chrono::milliseconds(150), std::chrono::milliseconds(60)};
    static constexpr Pace kScanner{std::chrono::milliseconds(20), std::chrono::milliseconds(8)};

    explicit Typist(std::function<void()> delivered = {}) : delivered_(std::move(delivered)) {}

    void pause(std::chrono::milliseconds time) { clock() += quint64(time.count()); }

    // Each character of `text` (Latin-1).
    void type(const QString& text, Pace pace = kPerson) {
        for (const QChar ch : text) key(QTest::asciiToKey(ch.toLatin1()), QString(ch), {}, pace);
    }
    // A key with the text QTest gives it (Return, Escape, ...).
    void press(Qt::Key code, Qt::KeyboardModifiers modifiers = {}, Pace pace = kPerson) {
        const char ascii = QTest::keyToAscii(code);
        key(code, ascii ? QString(QLatin1Char(ascii)) : QString(), modifiers, pace);
    }
    void enter() { press(Qt::Key_Return); }
    void selectAll() { key(Qt::Key_A, {}, Qt::ControlModifier, kPerson); }
    // A scanner reads `code`: its characters, then the main Enter.
    void scan(const QString& code) {
        type(code, kScanner);
        press(Qt::Key_Return, {}, kScanner);
    }

private:
    static quint64& clock() {
        static quint64 now = 10'000'000;
        return now;
    }

    void key(int code, const QString& text, Qt::KeyboardModifiers modifiers, Pace pace) {
        const quint64 at = clock() += quint64(pace.between.count());
        send(QEvent::KeyPress, code, text, modifiers, at);
        send(QEvent::KeyRelease, code, text, modifiers, at + quint64(pace.held.count()));
    }
    void send(QEvent::Type type, int code, const QString& text, Qt::KeyboardModifiers modifiers, quint64 at) {
        sendKey(keyboard(), type, code, text, modifiers, at);
        if (delivered_) delivered_();
    }

    std::function<void()> delivered_;
};

}  // namespace kv::test
