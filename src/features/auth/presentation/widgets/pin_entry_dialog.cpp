/*
 * Collects a four-digit PIN and hands it to the sign-in machine. Digits from the keypad reach
 * onDigit(); the fourth starts a short timer that ends in submit(), which the Login button and the
 * keypad's submit request call directly. The answer comes back through onState(), which closes the
 * dialog or clears the entry for another try, possibly after a wait. The handlers change pin_,
 * submitting_ and hasError_ and then call refresh(), which derives the look of the widgets from
 * them; wait_ calls refresh() too as it counts down.
 */
#include "features/auth/presentation/widgets/pin_entry_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/i18n/app_translations.h"
#include "core/ui/avatar.h"
#include "core/ui/badge.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/painting.h"
#include "core/ui/provider_scope.h"
#include "core/ui/surface.h"
#include "features/auth/presentation/bloc/auth_bloc.h"

namespace kv {
namespace {

const QColor kErrorText = ui::color(ui::roles::signIn::errorText);
const QColor kRed = ui::color(ui::roles::tones::danger.ink);

ui::Dialog::Options dialogOptions() {
    ui::Dialog::Options o;
    o.width = 360;
    o.outsideClickCloses = false;
    o.cardColor = QColor::fromRgba(PinEntryDialog::kBackground);
    o.radius = 24;
    // No padding around the card's content, so the header's gradient reaches the edges; the body
    // layout sets its own margins.
    o.padding = {};
    return o;
}

// Who is signing in, over the role gradient at half strength.
// The back arrow sits in its leading corner.
class Header : public QWidget {
public:
    Header(RoleAppearance role, QWidget* parent) : QWidget(parent), role_(std::move(role)) {}
    // Placed by hand in resizeEvent() and not by the layout, so it takes no room from the centred
    // column. May stay null.
    QWidget* corner = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        // From right to left, a corner widget 36 wide in a header 360 wide lands at x = 310.
        if (corner) corner->move(ui::rightToLeft(this) ? width() - 14 - corner->width() : 14, 14);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Rounded at the top like the card: a rounded box that reaches below the header, clipped.
        p.setClipRect(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(role_.gradientAcross(QRectF(rect()), 0.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 24), 24, 24);
        p.fillRect(QRect(0, height() - 1, width(), 1), ui::whiteAt(0.06));
    }

private:
    RoleAppearance role_;
};

ui::PinKeypad::Style pinKeypadStyle(const QColor& accent) {
    ui::PinKeypad::Style s;
    s.face = ui::color(ui::roles::signIn::key);
    s.border = ui::whiteAt(0.07);
    s.ink = ui::whiteAt(0.85);
    s.pressedFace = ui::mixColors(s.face, accent, 0.2);
    s.pressedBorder = ui::withOpacity(accent, 0.5);
    s.pressedInk = Qt::white;
    s.lastKeyInk = ui::whiteAt(0.54);
    s.lastKeyDisabledInk = ui::whiteAt(0.15);
    s.lastKeyPressedFace = ui::withOpacity(kRed, 0.15);
    s.lastKeyPressedBorder = ui::withOpacity(kRed, 0.4);
    s.lastKeyPressedInk = kErrorText;
    s.radius = 14;
    return s;
}

}  // namespace

// Members are initialised in the order the header declares them: role_ reads user_ after the move,
// and wait_ takes clock_ once it is set. Reordering the declarations would hand them unset values.
PinEntryDialog::PinEntryDialog(User user, QWidget* parent, std::shared_ptr<Clock> clock)
    : ui::Dialog(parent, dialogOptions()),
      user_(std::move(user)),
      role_(pinDialogRoleAppearance(user_.role)),
      bloc_(ui::lookup<AuthBloc>(parent)),
      clock_(std::move(clock)),
      wait_(clock_, [this] { refresh(); }) {
    if (!bloc_) throw std::logic_error("PinEntryDialog needs the sign-in state machine provided above it");
    setObjectName(QStringLiteral("PinEntryDialog"));
    setAccessibleName(user_.name);
    bodyLayout()->setSpacing(0);
    bodyLayout()->addWidget(buildHeader());

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 22, 24, 24);
    body->setSpacing(0);
    ui::PinDots::Style dotStyle{.filled = role_.color,
                                .filledBorder = role_.color,
                                .empty = ui::whiteAt(0.12),
                                .emptyBorder = ui::whiteAt(0.2),
                                .error = kRed};
    dotStyle.glow = true;
    dots_ = new ui::PinDots(4, dotStyle, this);
    body->addWidget(dots_);
    hint_ = new ui::PlainLabel(this);
    hint_->setObjectName(QStringLiteral("pinHint"));
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setWordWrap(true);
    hint_->setFont(ui::sizedFont(font(), 13, QFont::Medium));
    body->addWidget(hint_);
    body->addSpacing(20);
    keypad_ = new ui::PinKeypad(ui::PinKeypad::LastKey::Backspace, pinKeypadStyle(role_.color), this);
    connect(keypad_, &ui::PinKeypad::digitPressed, this, &PinEntryDialog::onDigit);
    connect(keypad_, &ui::PinKeypad::lastKeyPressed, this, &PinEntryDialog::onBackspace);
    connect(keypad_, &ui::PinKeypad::submitRequested, this, &PinEntryDialog::submit);
    body->addWidget(keypad_);
    body->addSpacing(18);
    //% "Login"
    login_ = new ui::Button(ui::Button::Variant::Filled, kv::tr("login_button"), "login", this);
    login_->setObjectName(QStringLiteral("loginButton"));
    login_->setControlHeight(50);
    login_->setRadius(14);
    // Clicking the button must not take the keyboard focus, so that typed digits keep going to the
    // dialog.
    login_->setFocusPolicy(Qt::NoFocus);
    connect(login_, &QAbstractButton::clicked, this, &PinEntryDialog::submit);
    body->addWidget(login_);
    bodyLayout()->addLayout(body);

    // Subscribed only after the widgets are built, because onState() and refresh() write to them
    // without null checks.
    subscription_ = bloc_->listen([this](const AuthState& state) { onState(state); });
    // Leaving within the 120 ms after the fourth digit sends nothing.
    connect(this, &ui::Dialog::finished, this, [this] {
        autoSubmit_.cancel();
        subscription_.cancel();
    });
    refresh();
}

QWidget* PinEntryDialog::buildHeader() {
    auto* header = new Header(role_, this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(14, 24, 14, 18);
    column->setSpacing(8);
    back_ = new ui::Button(ui::Button::Variant::Icon, {}, "arrow_back", header);
    back_->setObjectName(QStringLiteral("backButton"));
    back_->setAccessibleName(kv::tr("back"));
    back_->setFocusPolicy(Qt::NoFocus);
    back_->setControlHeight(36);
    back_->setRadius(10);
    back_->setColors({.ground = ui::whiteAt(0.06), .ink = ui::whiteAt(0.85)});
    connect(back_, &QAbstractButton::clicked, this, &ui::Dialog::reject);
    header->corner = back_;
    column->addWidget(new ui::Avatar(56, initials(),
                                     {.from = role_.gradientFrom,
                                      .to = role_.gradientTo,
                                      .rim = ui::whiteAt(0.3),
                                      .glow = ui::withOpacity(role_.color, 0.5)},
                                     header),
                      0, Qt::AlignHCenter);
    auto* name = new ui::PlainLabel(user_.name, header);
    name->setObjectName(QStringLiteral("userName"));
    name->setAlignment(Qt::AlignCenter);
    name->setFont(ui::sizedFont(font(), 18, QFont::Bold));
    ui::setInk(name, Qt::white);
    column->addWidget(name);
    ui::Badge::Style badge{
        .color = role_.color, .groundOpacity = 0.35, .borderOpacity = 0.7, .textOpacity = 0.95};
    badge.textColor = Qt::white;
    badge.pixelSize = 11;
    badge.letterSpacing = 1.2;
    badge.radius = 99;
    column->addWidget(new ui::Badge(role_.label, badge, header), 0, Qt::AlignHCenter);
    return header;
}

QAbstractButton* PinEntryDialog::loginButton() const {
    return login_;
}

QAbstractButton* PinEntryDialog::backButton() const {
    return back_;
}

QString PinEntryDialog::hintText() const {
    // The wait comes first, since after a lockout hasError_ is set as well. When the wait runs
    // out, the line falls back to the wrong-PIN text until the next digit clears the error.
    if (wait_.active()) return wait_.text();
    //% "Incorrect PIN. Try again."
    if (hasError_) return kv::tr("pin_incorrect");
    //% "Enter your 4-digit PIN"
    return kv::tr("pin_enter_digits");
}

void PinEntryDialog::onDigit(int digit) {
    // A fifth digit, and digits typed during a submit or a wait, are dropped here.
    if (pin_.size() >= 4 || submitting_ || wait_.active()) return;
    pin_ += QString::number(digit);
    hasError_ = false;
    refresh();
    // Backspace does not stop this timer: if a digit was deleted in the meantime, submit() finds
    // three digits and does nothing.
    if (pin_.size() == 4) autoSubmit_ = clock_->singleShot(kAutoSubmitDelay, [this] { submit(); });
}

void PinEntryDialog::onBackspace() {
    if (pin_.isEmpty() || submitting_) return;
    pin_.chop(1);
    refresh();
}

void PinEntryDialog::submit() {
    // The timer, the Login button and the keypad all end up here, so this guard is what keeps one
    // entry from being sent twice: pressing Login within the 120 ms sets submitting_, and the
    // timer's later call returns.
    if (pin_.size() != 4 || submitting_ || wait_.active() || isFinished()) return;
    // Set before the event goes out. An immediate failure resets it inside add(); setting it
    // afterwards would leave the dialog locked.
    submitting_ = true;
    refresh();
    // The attempt number is taken before the event goes out: the answer may come back at once.
    attempt_ = bloc_->nextAttempt();
    bloc_->add(LoginWithPin{user_, pin_, attempt_});
}

void PinEntryDialog::onState(const AuthState& state) {
    // No attempt number is compared here: a sign-in from any source closes the dialog.
    if (state.kind == AuthState::Kind::Authenticated) {
        accept();
        return;
    }
    // Only the answer to this dialog's own submit; a failed user sync is not a wrong PIN.
    if (state.kind != AuthState::Kind::Failure || attempt_ == 0 || state.attempt != attempt_) return;
    hasError_ = true;
    pin_.clear();
    submitting_ = false;
    // With 0 stored, a failure state that arrives again with the same number is ignored.
    attempt_ = 0;
    // Posted before the wait starts, because start() calls refresh() at once, and that rewrites
    // the text of this owner's notice.
    ui::NoticeQueue::post(
        this,
        {.text = state.message, .ground = QColor::fromRgba(kNoticeColor), .icon = "lock", .owner = this});
    if (state.retryAt) wait_.start(*state.retryAt);
    // Needed even though start() refreshes too: a failure without retryAt starts no wait.
    refresh();
    dots_->shake();
}

// Safe to repeat: it sets everything from the current state and changes none of the entry's
// fields. During a wait it runs once a second.
void PinEntryDialog::refresh() {
    dots_->setState(static_cast<int>(pin_.size()), hasError_);
    hint_->setText(hintText());
    ui::setInk(hint_, hasError_ || wait_.active() ? kErrorText : ui::whiteAt(89.0 / 255));
    keypad_->setEnabled(!wait_.active());
    // Stays off while a submit is running, matching the check in onBackspace().
    backspaceKey()->setEnabled(!pin_.isEmpty() && !submitting_);
    const bool complete = pin_.size() == 4;
    login_->setEnabled(complete && !submitting_ && !wait_.active());
    login_->setBusy(submitting_);
    // The disabled colours tell two cases apart: an incomplete PIN gives faint ink (0.24) and a
    // faint border (0.06), while a running submit keeps the role colour in both.
    ui::Button::Colors colors{
        .ground = ui::color(ui::roles::signIn::field),
        .ink = Qt::white,
        .border = ui::withOpacity(role_.color, 0.4),
        .disabledGround = ui::color(ui::roles::signIn::field),
        .disabledInk = submitting_ ? role_.color : ui::whiteAt(complete ? 1.0 : 0.24),
        .disabledBorder = complete ? ui::withOpacity(role_.color, 0.4) : ui::whiteAt(0.06)};
    colors.gradientFrom = role_.gradientFrom;
    colors.gradientTo = role_.gradientTo;
    login_->setColors(colors);
    // The wrong-PIN notice counts the wait down with the hint.
    if (wait_.active()) ui::NoticeQueue::of(this).retext(this, wait_.text());
    // The hint wraps, so a new text can change its height.
    relayout();
}

void PinEntryDialog::keyPressEvent(QKeyEvent* event) {
    // The keypad gets each key first; what it does not take goes to the base dialog.
    if (!keypad_->handleKey(*event)) ui::Dialog::keyPressEvent(event);
}

}  // namespace kv
