#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <set>

#include "core/state/broadcast.h"
#include "features/auth/domain/entities/user.h"

namespace kv {

class AuthBloc;
class PinKeypad;
struct AuthState;

// A keypad cell of the lock screen: its digit, large and bold, on a light grey face.
class NumberButton : public QAbstractButton {
    Q_OBJECT
public:
    NumberButton(QString digit, QWidget* parent = nullptr);
    QString digit() const { return digit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString digit_;
};

// Covers the selling screen while the signed-in user steps away. It shows that user's name and a
// keypad, and ends in only two ways: the user's own four-digit PIN with Unlock (sent through the
// sign-in machine like any PIN, and only the answer to one of its own attempts counts), or Switch
// user, which signs the user out. Escape, the window's close button and clicks beside it do nothing;
// a wrong PIN leaves everything beneath as it was.
//
// It covers the whole window as a child of it, dims what lies beneath, keeps the keyboard and the
// mouse to itself while shown, and deletes itself when it ends. Digits may also be typed (Arabic-
// Indic digits too); Backspace clears the entry and Enter unlocks.
class LockScreenDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr int kRadius = 16;
    static constexpr QRgb kAccent = 0xFFFF5252;
    static constexpr QRgb kNoticeColor = 0xFFF44336;
    static constexpr QRgb kDotEmpty = 0xFFE0E0E0;
    static constexpr QRgb kDotRim = 0xFFBDBDBD;
    static constexpr QRgb kKeyFace = 0xFFF5F5F5;
    static constexpr QRgb kClearIcon = 0xFF616161;

    // `user` is the one signed in; the sign-in machine is the one provided above `host`, whose window
    // the lock will cover.
    LockScreenDialog(User user, QWidget* host);
    ~LockScreenDialog() override;

    // Covers the host's window and takes the keyboard.
    void open();

    const User& user() const { return user_; }
    QString pin() const { return pin_; }

    QAbstractButton* digitButton(int digit) const;
    QAbstractButton* clearButton() const;
    QAbstractButton* unlockButton() const { return unlock_; }
    QAbstractButton* switchUserButton() const { return switchUser_; }
    // Where the card sits, in this widget's coordinates.
    QRect cardGeometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onDigitPress(const QString& digit);
    void onClear();
    void onSubmit();
    void onSwitchUser();
    void onState(const AuthState& state);
    void refresh();
    void retranslate();
    void finish();
    bool isInside(const QObject* object) const;

    User user_;
    QPointer<QWidget> host_;
    std::shared_ptr<AuthBloc> bloc_;
    Subscription subscription_;
    QString pin_;
    std::set<std::uint64_t> attempts_;  // the attempt numbers this lock sent
    bool finished_ = false;
    QPointer<QWidget> previousFocus_;

    QWidget* card_ = nullptr;
    QWidget* header_ = nullptr;
    PinKeypad* keypad_ = nullptr;
    QAbstractButton* unlock_ = nullptr;
    QAbstractButton* switchUser_ = nullptr;
};

}  // namespace kv
