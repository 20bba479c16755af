#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

#include "core/state/broadcast.h"
#include "core/time/clock.h"
#include "features/auth/domain/entities/user.h"
#include "features/auth/presentation/widgets/role_appearance.h"
#include "features/auth/presentation/widgets/sign_in_painting.h"

class QVariantAnimation;

namespace kv {

class AuthBloc;
struct AuthState;

// One digit key of the PIN keypad. The digit is entered when the key is released over it; a press
// that leaves the key enters nothing. Pressed, its face takes the accent colour (80 ms).
class NumKey : public QAbstractButton {
    Q_OBJECT
public:
    NumKey(QString digit, QColor accent, QWidget* parent = nullptr);
    QString digit() const { return digit_; }
    QSize sizeHint() const override { return {96, 56}; }
    // Shows the pressed look for a moment (a digit typed on the keyboard).
    void flash();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString digit_;
    QColor accent_;
    Glide* press_;
};

// The keypad's delete key: removes the last digit. Disabled while there is nothing to delete or a PIN
// is being checked.
class BackspaceKey : public QAbstractButton {
    Q_OBJECT
public:
    explicit BackspaceKey(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {96, 56}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glide* press_;
};

// The four PIN dots: filled in the role colour as digits arrive, all red after a wrong PIN, and shaken
// sideways when a PIN is refused. Size and colour changes run over 150 ms.
class PinDots : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFilledSize = 18;
    static constexpr int kEmptySize = 14;
    static constexpr QRgb kErrorColor = 0xFFEF4444;

    PinDots(QColor roleColor, QWidget* parent = nullptr);

    void setState(int filled, bool error);
    int filled() const { return filled_; }
    bool error() const { return error_; }

    // Runs the 400 ms shake from its beginning.
    void shake();
    bool isShaking() const;
    qreal shakeOffset() const { return shift_; }

    // The shake's sideways shift in pixels at the curved time t (0 to 1): five straight pieces of
    // weights 1, 2, 2, 2, 1 through 0, -10, 10, -8, 6 and back to 0.
    static qreal shakeShift(qreal t);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor roleColor_;
    int filled_ = 0;
    bool error_ = false;
    std::array<qreal, 4> fill_{};  // 0 empty .. 1 filled, animated
    qreal red_ = 0;                // 0 normal .. 1 error, animated
    std::array<qreal, 4> fillFrom_{}, fillTo_{};
    qreal redFrom_ = 0, redTo_ = 0;
    qreal shift_ = 0;
    QVariantAnimation* change_;
    QVariantAnimation* shake_;
};

// The modal dialog in which the person picked on user selection types a four-digit PIN.
//
// The PIN goes to the app-wide sign-in machine by itself 120 ms after the fourth digit, or at once from
// the Login button, exactly once per complete entry. The dialog reacts only to the outcome of its own
// submit: each submit carries a fresh attempt number and only a failure answering that attempt counts
// as a wrong PIN (a failed user sync running meanwhile is not one). It closes when someone is signed
// in. Digits can also be typed on the keyboard (Arabic-Indic digits too); Backspace deletes, Enter
// submits and Escape goes back.
//
// Open it with open() or show(), never exec(): the screen beneath is deleted when sign-in succeeds.
// It deletes itself when closed. While shown, the window beneath is dimmed and blocked.
class PinEntryDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kAutoSubmitDelay{120};
    static constexpr int kWidth = 360;
    static constexpr QRgb kBackground = 0xFF13111F;
    static constexpr QRgb kNoticeColor = 0xFFEF4444;

    // The sign-in machine is the one provided above `parent`; the automatic submit runs on `clock`.
    PinEntryDialog(User user, QWidget* parent, std::shared_ptr<Clock> clock = systemClock());
    ~PinEntryDialog() override;

    const User& user() const { return user_; }
    const RoleAppearance& roleAppearance() const { return role_; }
    QString initials() const { return initials_; }

    QString pin() const { return pin_; }
    bool isSubmitting() const { return submitting_; }
    bool hasError() const { return hasError_; }
    // The line under the dots.
    QString hintText() const;

    NumKey* digitKey(int digit) const { return digitKeys_[digit]; }
    BackspaceKey* backspaceKey() const { return backspace_; }
    QAbstractButton* loginButton() const { return login_; }
    QAbstractButton* backButton() const { return back_; }
    PinDots* dots() const { return dots_; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onDigit(const QString& digit);
    void onBackspace();
    void submit();
    void goBack();
    void onState(const AuthState& state);
    void triggerError(const QString& message);
    void refresh();
    void placeOverHost();
    QWidget* hostWindow() const;

    User user_;
    RoleAppearance role_;
    QString initials_;
    std::shared_ptr<AuthBloc> bloc_;
    std::shared_ptr<Clock> clock_;
    Subscription subscription_;
    TimerHandle autoSubmit_;

    QString pin_;
    bool submitting_ = false;
    bool hasError_ = false;
    std::uint64_t attempt_ = 0;  // the attempt number of the submit in progress, 0 when none

    QWidget* header_ = nullptr;
    PinDots* dots_ = nullptr;
    QWidget* hint_ = nullptr;
    std::array<NumKey*, 10> digitKeys_{};
    BackspaceKey* backspace_ = nullptr;
    QAbstractButton* login_ = nullptr;
    QAbstractButton* back_ = nullptr;
    QPointer<QWidget> barrier_;
    int shadow_ = 0;  // room kept around the card for its shadow (none where windows cannot be see-through)
};

}  // namespace kv
