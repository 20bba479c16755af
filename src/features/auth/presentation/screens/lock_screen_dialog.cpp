/*
 * Builds the card that covers the window until the signed-in user's PIN is accepted or that user
 * is signed out. Digits gather in pin_; the fourth starts a short timer, and that timer, Unlock or
 * the keypad's submit runs onSubmit(), which sends the PIN to the AuthBloc under a fresh attempt
 * number. The answer comes back through onState(), which opens the lock, ends it on a sign-out, or
 * clears the entry after a failure. What the widgets show is derived from pin_, checking_ and
 * wait_ in refresh(), so a change to these must be followed by a call to it.
 */
#include "features/auth/presentation/screens/lock_screen_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/painting.h"
#include "core/ui/provider_scope.h"
#include "core/ui/surface.h"
#include "core/ui/theme.h"
#include "features/auth/presentation/bloc/auth_bloc.h"

namespace kv {
namespace {

ui::Dialog::Options lockOptions() {
    ui::Dialog::Options o = ui::Dialog::Options::nonClosable({}, 420);
    // Opaque: what the lock covers stays hidden.
    QColor scrim = ui::color(ui::roles::signIn::lockScrim);
    scrim.setAlpha(255);
    o.barrier = scrim;
    o.padding = {28, 28, 28, 20};
    return o;
}

QLabel* line(QWidget* parent, const QFont& font, const QColor& color) {
    auto* label = new ui::PlainLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(font);
    ui::setInk(label, color);
    return label;
}

ui::PinKeypad::Style lockKeypadStyle() {
    ui::PinKeypad::Style s;
    s.face = ui::color(ui::roles::signIn::lockKey);
    s.border = Qt::transparent;
    s.ink = ui::color(ui::roles::signIn::lockInk);
    // Derived from the face set above, so that line must come first: darker(110) divides the
    // colour's brightness by 1.1, which takes a value of 220 to 200. The pressed inks below
    // likewise copy colours that must already be set.
    s.pressedFace = s.face.darker(110);
    s.pressedBorder = Qt::transparent;
    s.pressedInk = s.ink;
    s.lastKeyInk = ui::color(ui::roles::signIn::lockMutedInk);
    s.lastKeyDisabledInk = ui::color(ui::roles::signIn::lockDisabledInk);
    s.lastKeyPressedFace = QColor(0, 0, 0, 20);
    s.lastKeyPressedBorder = Qt::transparent;
    s.lastKeyPressedInk = s.lastKeyInk;
    s.keyHeight = 60;
    s.keyWidth = 90;  // 1.5 times as wide as high
    s.radius = 8;
    s.spacing = 16;
    s.digitStyle = {26, QFont::Bold};
    s.lastKeyIconSize = 28;
    return s;
}

}  // namespace

// Members are set up in the order the class declares them, so clock_ already holds the clock when
// wait_ takes it. The wait's callback runs refresh(), which uses the labels, dots and buttons made
// in the body below.
LockScreenDialog::LockScreenDialog(User user, QWidget* host, std::shared_ptr<Clock> clock)
    : ui::Dialog(host, lockOptions()),
      user_(std::move(user)),
      bloc_(ui::lookup<AuthBloc>(host)),
      clock_(std::move(clock)),
      wait_(clock_, [this] { refresh(); }) {
    if (!bloc_) throw std::logic_error("LockScreenDialog needs the sign-in state machine provided above it");
    setObjectName(QStringLiteral("LockScreenDialog"));
    const ui::ColorScheme& scheme = ui::currentScheme();
    auto* column = bodyLayout();
    column->setSpacing(6);

    auto* lock = new ui::PlainLabel(this);
    lock->setPixmap(ui::icon::pixmap("lock", 40, QColor::fromRgba(kAccent), devicePixelRatioF()));
    lock->setAlignment(Qt::AlignCenter);
    column->addWidget(lock);
    column->addSpacing(8);
    title_ = line(this, ui::sizedFont(font(), 20, QFont::Bold), scheme.onSurface);
    column->addWidget(title_);
    auto* name = line(this, ui::sizedFont(font(), 16, QFont::Medium), scheme.onSurface);
    name->setObjectName(QStringLiteral("userName"));
    name->setText(ui::boundedText(user_.name));
    column->addWidget(name);
    prompt_ = line(this, ui::sizedFont(font(), 14), scheme.onSurfaceVariant);
    prompt_->setObjectName(QStringLiteral("prompt"));
    column->addWidget(prompt_);
    ui::PinDots::Style dotStyle{.filled = QColor::fromRgba(kAccent),
                                .filledBorder = ui::color(ui::roles::signIn::lockDisabledInk),
                                .empty = ui::color(ui::roles::signIn::lockDotEmpty),
                                .emptyBorder = ui::color(ui::roles::signIn::lockDisabledInk),
                                .error = QColor::fromRgba(kAccent)};
    dotStyle.filledSize = dotStyle.emptySize = 16;
    dotStyle.gap = 14;
    dotStyle.borderWidth = 1;
    dots_ = new ui::PinDots(4, dotStyle, this);
    column->addWidget(dots_);
    column->addSpacing(12);

    keypad_ = new ui::PinKeypad(ui::PinKeypad::LastKey::Clear, lockKeypadStyle(), this);
    connect(keypad_, &ui::PinKeypad::digitPressed, this, &LockScreenDialog::onDigit);
    connect(keypad_, &ui::PinKeypad::lastKeyPressed, this, &LockScreenDialog::onClear);
    connect(keypad_, &ui::PinKeypad::submitRequested, this, &LockScreenDialog::onSubmit);
    column->addWidget(keypad_, 0, Qt::AlignHCenter);
    column->addSpacing(18);

    unlock_ = new ui::Button(ui::Button::Variant::Filled, {}, {}, this);
    unlock_->setObjectName(QStringLiteral("unlockButton"));
    unlock_->setControlHeight(50);
    unlock_->setRadius(8);
    unlock_->setTextStyle({16, QFont::Bold});
    unlock_->setColors({.ground = QColor::fromRgba(kAccent), .ink = Qt::white});
    // A click must not move the keyboard focus onto the button, where Space would press it; typed
    // digits go on reaching keyPressEvent().
    unlock_->setFocusPolicy(Qt::NoFocus);
    connect(unlock_, &QAbstractButton::clicked, this, &LockScreenDialog::onSubmit);
    column->addWidget(unlock_);
    switchUser_ = new ui::Button(ui::Button::Variant::Text, {}, {}, this);
    switchUser_->setObjectName(QStringLiteral("switchUserButton"));
    switchUser_->setFocusPolicy(Qt::NoFocus);
    // The action is looked up at the click, so setSwitchUser() may be called at any time after
    // construction. The lock does not close here: after a Logout it ends when the unauthenticated
    // state reaches onState().
    connect(switchUser_, &QAbstractButton::clicked, this, [this] {
        if (switchUserAction_) {
            switchUserAction_();
        } else {
            bloc_->add(Logout{});
        }
    });
    column->addWidget(switchUser_, 0, Qt::AlignHCenter);

    // These two use every widget made above, so they come last. Listening starts after them,
    // because a failure state runs onClear() and refresh() too.
    retranslate();
    refresh();
    subscription_ = bloc_->listen([this](const AuthState& state) { onState(state); });
    // Leaving within the moment after the fourth digit sends nothing.
    connect(this, &ui::Dialog::finished, this, [this] {
        autoSubmit_.cancel();
        subscription_.cancel();
    });
}

QAbstractButton* LockScreenDialog::unlockButton() const {
    return unlock_;
}

QAbstractButton* LockScreenDialog::switchUserButton() const {
    return switchUser_;
}

bool LockScreenDialog::isKeypadEnabled() const {
    return keypad_->isEnabled();
}

QString LockScreenDialog::promptText() const {
    return wait_.active() ? wait_.text() : kv::tr("enter_pin_to_unlock");
}

// Adds one digit. Entries past the fourth, during a check or during a wait are dropped here as
// well, since refresh() leaves the keypad enabled while a PIN is checked. QString::number() turns
// the digit into one ASCII character, so pin_.size() counts digits whatever script they were typed
// in. The timer's handle is kept so that Clear, Unlock or leaving can stop it.
void LockScreenDialog::onDigit(int digit) {
    if (pin_.size() >= 4 || checking_ || wait_.active()) return;
    pin_ += QString::number(digit);
    refresh();
    // The fourth digit sends the PIN, as at sign-in.
    if (pin_.size() == 4) autoSubmit_ = clock_->singleShot(kAutoSubmitDelay, [this] { onSubmit(); });
}

// Does nothing while a PIN is being checked, so the dots keep showing the entry that was sent.
// Cancelling the timer matters when Clear follows the fourth digit within its 120 ms.
void LockScreenDialog::onClear() {
    if (checking_) return;
    autoSubmit_.cancel();
    pin_.clear();
    refresh();
}

// Reached from the timer, the Unlock button and the keypad, so it checks everything itself;
// checking_ turns a second call for the same entry into nothing.
void LockScreenDialog::onSubmit() {
    if (pin_.size() != 4 || checking_ || wait_.active() || isFinished()) return;
    autoSubmit_.cancel();
    checking_ = true;
    refresh();
    const std::uint64_t attempt = bloc_->nextAttempt();
    // Noted before the event is added, so the answer is recognised however soon it comes.
    attempts_.insert(attempt);
    bloc_->add(LoginWithPin{user_, pin_, attempt});
}

// States reach the lock from the whole sign-in machine, so the attempt number decides which are
// its own. Numbers start at 1 because nextAttempt() increments first; a failed user sync carries 0
// and so never matches.
void LockScreenDialog::onState(const AuthState& state) {
    switch (state.kind) {
        case AuthState::Kind::Authenticated:
            // Only the answer to this lock's own Unlock opens it; a state put back by anything else
            // (a user sync ending, say) must not.
            if (attempts_.contains(state.attempt)) accept();
            break;
        // A sign-out answers no attempt, so it ends the lock whoever asked for it.
        case AuthState::Kind::Unauthenticated:
            reject();
            break;
        case AuthState::Kind::Failure:
            if (!attempts_.contains(state.attempt)) break;
            // Must be reset before onClear() below, which returns at once while checking_ is set
            // and would leave the refused PIN in place.
            checking_ = false;
            ui::NoticeQueue::post(this, {.text = state.message,
                                         .ground = QColor::fromRgba(kNoticeColor),
                                         .icon = "error",
                                         .owner = this});
            // Started after the notice is posted and before onClear(): the refresh() there then
            // finds the wait running, disables the keypad and can rewrite the notice through its
            // owner, this dialog.
            if (state.retryAt) wait_.start(*state.retryAt);
            onClear();
            break;
        default:
            break;
    }
}

// Safe to repeat, as it sets everything from the current state. With pin_ at "12" it fills two
// dots and leaves Unlock disabled; at four digits Unlock is enabled unless a check or a wait is
// running.
void LockScreenDialog::refresh() {
    dots_->setState(static_cast<int>(pin_.size()), false);
    prompt_->setText(promptText());
    keypad_->setEnabled(!wait_.active());
    unlock_->setEnabled(pin_.size() == 4 && !checking_ && !wait_.active());
    // The wrong-PIN notice counts the wait down with the prompt.
    if (wait_.active()) ui::NoticeQueue::of(this).retext(this, wait_.text());
}

void LockScreenDialog::retranslate() {
    title_->setText(kv::tr("locked"));
    unlock_->setText(kv::tr("unlock"));
    switchUser_->setText(kv::tr("switch_user"));
    // The prompt's text depends on whether a wait is running, so refresh() picks it rather than
    // this method.
    refresh();
}

void LockScreenDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    ui::Dialog::changeEvent(event);
}

// The keypad gets each key first; what it does not handle goes on to the dialog.
void LockScreenDialog::keyPressEvent(QKeyEvent* event) {
    if (!keypad_->handleKey(*event)) ui::Dialog::keyPressEvent(event);
}

}  // namespace kv
