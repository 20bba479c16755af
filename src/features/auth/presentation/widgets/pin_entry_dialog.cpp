#include "features/auth/presentation/widgets/pin_entry_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <stdexcept>

#include "core/ui/provider_scope.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/auth/presentation/widgets/floating_notice.h"
#include "features/auth/presentation/widgets/modal_barrier.h"
#include "features/auth/presentation/widgets/pin_keypad.h"

namespace kv {
namespace {

constexpr int kShadowRoom = 28;  // room around the card for its shadow, inside the window
constexpr int kRadius = 24;
constexpr int kHeaderHeight = 184;
constexpr int kKeyHeight = 56;
constexpr int kKeyRadius = 14;
constexpr int kLoginHeight = 50;
const QColor kKeyFace(0xFF1E1B30);
const QColor kFlatButton(0xFF1F1D2E);
const QColor kErrorText(0xFFF87171);
const QColor kRed(0xFFEF4444);

const QString kEnterPin = QStringLiteral("Enter your 4-digit PIN");
const QString kIncorrectPin = QStringLiteral("Incorrect PIN. Try again.");
const QString kLogin = QStringLiteral("Login");

// Whether a window's see-through parts show what lies beneath. Windows, Wayland and macOS always
// composite; a bare X server does not (see-through parts turn black there), so the dialog is then cut
// to its rounded shape instead and goes without its shadow.
bool seeThroughWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("windows") || platform == QLatin1String("cocoa") ||
           platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("offscreen");
}

// The round back button at the header's leading corner.
class BackButton : public HoverButton {
public:
    explicit BackButton(QWidget* parent) : HoverButton(120, parent) {
        setObjectName(QStringLiteral("backButton"));
        setFixedSize(36, 36);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("Back"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal ground = 0.08 * hover() + (isDown() ? 0.08 : 0);
        p.setPen(Qt::NoPen);
        p.setBrush(whiteAt(0.06 + ground));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        paintSignInIcon(p, SignInIcon::BackArrow, QRectF(8, 8, 20, 20), whiteAt(0.85), rightToLeft(this));
    }
};

// Who is signing in: avatar with the initial, name and role badge, over the role gradient.
class PinHeader : public QWidget {
public:
    PinHeader(const User& user, const RoleAppearance& role, QString initials, QWidget* parent)
        : QWidget(parent), name_(user.name), role_(role), initials_(std::move(initials)) {
        setFixedHeight(kHeaderHeight);
        back = new BackButton(this);
    }

    QAbstractButton* back;

protected:
    void resizeEvent(QResizeEvent*) override { placeBack(); }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LayoutDirectionChange) placeBack();
        QWidget::changeEvent(e);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal cx = width() / 2.0;

        // Avatar: the role gradient in a white-rimmed circle with a glow in the role colour.
        const QRectF avatar(cx - 28, 24, 56, 56);
        ui::paintSoftShadow(p, avatar, 28, withOpacity(role_.color, 0.5), 14, QPointF(0, 4));
        p.setPen(QPen(whiteAt(0.3), 2));
        p.setBrush(role_.gradientAcross(avatar));
        p.drawEllipse(avatar.adjusted(1, 1, -1, -1));
        p.setPen(Qt::white);
        p.setFont(sizedFont(font(), 22, QFont::Bold));
        drawTextLine(p, avatar, Qt::AlignCenter, initials_);

        // Name, one line.
        const QFont nameFont = sizedFont(font(), 18, QFont::Bold);
        const QFontMetricsF nameMetrics(nameFont);
        const QRectF nameBox(16, avatar.bottom() + 12, width() - 32, nameMetrics.height());
        p.setFont(nameFont);
        p.setPen(Qt::white);
        drawTextLine(p, nameBox, Qt::AlignCenter,
                     nameMetrics.elidedText(name_, Qt::ElideRight, nameBox.width()));

        // Role badge, in capitals.
        const QString label = role_.label.toUpper();
        const QFont badgeFont = sizedFont(font(), 11, QFont::Bold, letterSpacingFor(label, 1.2));
        const QFontMetricsF badgeMetrics(badgeFont);
        const qreal badgeWidth = badgeMetrics.horizontalAdvance(label) + 20;
        const QRectF badge(cx - badgeWidth / 2, nameBox.bottom() + 8, badgeWidth, badgeMetrics.height() + 8);
        p.setPen(QPen(withOpacity(role_.color, 0.7), 1));
        p.setBrush(withOpacity(role_.color, 0.35));
        p.drawRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), badge.height() / 2, badge.height() / 2);
        p.setPen(whiteAt(0.95));
        p.setFont(badgeFont);
        drawTextLine(p, badge, Qt::AlignCenter, label);
    }

private:
    void placeBack() { back->move(rightToLeft(this) ? width() - 14 - back->width() : 14, 14); }

    QString name_;
    RoleAppearance role_;
    QString initials_;
};

// The line under the dots; the prompt and the error cross-fade over 200 ms.
class HintLine : public QWidget {
public:
    explicit HintLine(QWidget* parent) : QWidget(parent), error_(new Glide(this, 200)) { setFixedHeight(20); }
    void setError(bool error) { error_->setTarget(error ? 1 : 0); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(sizedFont(font(), 13, QFont::Medium));
        const qreal e = error_->value();
        if (e < 1) {
            p.setPen(whiteAt(0.35 * (1 - e)));
            drawTextLine(p, rect(), Qt::AlignCenter, kEnterPin);
        }
        if (e > 0) {
            p.setPen(withOpacity(kErrorText, e));
            drawTextLine(p, rect(), Qt::AlignCenter, kIncorrectPin);
        }
    }

private:
    Glide* error_;
};

// Full-width Login button: the role gradient once four digits are in, a progress ring while the PIN
// is checked, flat otherwise.
class LoginButton : public QAbstractButton {
public:
    LoginButton(RoleAppearance role, QWidget* parent)
        : QAbstractButton(parent),
          role_(std::move(role)),
          complete_(new Glide(this, 200)),
          active_(new Glide(this, 200)),
          spin_(new QVariantAnimation(this)) {
        setObjectName(QStringLiteral("loginButton"));
        setFixedHeight(kLoginHeight);
        setFocusPolicy(Qt::NoFocus);
        setText(kLogin);
        spin_->setStartValue(0.0);
        spin_->setEndValue(1.0);
        spin_->setDuration(1400);
        spin_->setLoopCount(-1);
        connect(spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    void setLook(bool complete, bool submitting) {
        submitting_ = submitting;
        complete_->setTarget(complete ? 1 : 0);
        active_->setTarget(complete && !submitting ? 1 : 0);
        setCursor(complete && !submitting ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (submitting && spin_->state() != QAbstractAnimation::Running) spin_->start();
        if (!submitting) spin_->stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal c = complete_->value();
        const qreal a = active_->value();

        p.setPen(Qt::NoPen);
        p.setBrush(kFlatButton);
        p.drawRoundedRect(box, kKeyRadius, kKeyRadius);
        if (a > 0) {
            p.setBrush(role_.gradientAcross(box, a));
            p.drawRoundedRect(box, kKeyRadius, kKeyRadius);
            if (isDown()) {
                p.setBrush(QColor(0, 0, 0, 40));
                p.drawRoundedRect(box, kKeyRadius, kKeyRadius);
            }
        }
        p.setPen(QPen(mixColors(whiteAt(0.06), withOpacity(role_.color, 0.4), c), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, kKeyRadius, kKeyRadius);

        if (submitting_) {
            ProgressRing::paintRing(p, QRectF(width() / 2.0 - 10, height() / 2.0 - 10, 20, 20), role_.color,
                                    2.5, spin_->currentValue().toDouble());
            return;
        }
        const QColor ink = mixColors(whiteAt(0.24), QColor(Qt::white), c);
        paintIconCaption(p, QRectF(rect()), SignInIcon::Login, 20, 8, text(),
                         sizedFont(font(), 16, QFont::DemiBold), ink, rightToLeft(this), true);
    }

private:
    RoleAppearance role_;
    Glide* complete_;
    Glide* active_;
    QVariantAnimation* spin_;
    bool submitting_ = false;
};

}  // namespace

// --- Keys ----------------------------------------------------------------------------------------

NumKey::NumKey(QString digit, QColor accent, QWidget* parent)
    : QAbstractButton(parent),
      digit_(std::move(digit)),
      accent_(std::move(accent)),
      press_(new Glide(this, 80)) {
    setObjectName(QStringLiteral("digit_") + digit_);
    setText(digit_);
    setFixedHeight(kKeyHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::pressed, this, [this] { press_->setTarget(1); });
    connect(this, &QAbstractButton::released, this, [this] { press_->setTarget(0); });
}

void NumKey::flash() {
    press_->setTarget(1);
    QTimer::singleShot(110, this, [this] {
        if (!isDown()) press_->setTarget(0);
    });
}

void NumKey::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = press_->value();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(mixColors(whiteAt(0.07), withOpacity(accent_, 0.5), t), 1));
    p.setBrush(kKeyFace);
    p.drawRoundedRect(box, kKeyRadius, kKeyRadius);
    if (t > 0) {
        // The accent at 20 % over the key's face takes its place as the key goes down.
        p.setPen(Qt::NoPen);
        p.setBrush(mixColors(kKeyFace, QColor(0xFF13111F), t));
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kKeyRadius, kKeyRadius);
        p.setBrush(withOpacity(accent_, 0.2 * t));
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kKeyRadius, kKeyRadius);
    }
    p.setPen(mixColors(whiteAt(0.85), QColor(Qt::white), t));
    p.setFont(sizedFont(font(), 22, QFont::DemiBold));
    drawTextLine(p, rect(), Qt::AlignCenter, digit_);
}

BackspaceKey::BackspaceKey(QWidget* parent) : QAbstractButton(parent), press_(new Glide(this, 80)) {
    setObjectName(QStringLiteral("backspaceKey"));
    setFixedHeight(kKeyHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Delete"));
    connect(this, &QAbstractButton::pressed, this, [this] { press_->setTarget(1); });
    connect(this, &QAbstractButton::released, this, [this] { press_->setTarget(0); });
}

void BackspaceKey::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = isEnabled() ? press_->value() : 0;
    if (t > 0) {
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(withOpacity(kRed, 0.4 * t), 1));
        p.setBrush(withOpacity(kRed, 0.15 * t));
        p.drawRoundedRect(box, kKeyRadius, kKeyRadius);
    }
    const QColor ink = isEnabled() ? mixColors(whiteAt(0.54), kErrorText, t) : whiteAt(0.15);
    paintSignInIcon(p, SignInIcon::BackspaceOutline, QRectF(width() / 2.0 - 13, height() / 2.0 - 13, 26, 26),
                    ink);
}

// --- Dots ----------------------------------------------------------------------------------------

PinDots::PinDots(QColor roleColor, QWidget* parent)
    : QWidget(parent),
      roleColor_(std::move(roleColor)),
      change_(new QVariantAnimation(this)),
      shake_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("pinDots"));
    setFixedHeight(32);
    change_->setDuration(150);
    change_->setStartValue(0.0);
    change_->setEndValue(1.0);
    connect(change_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const qreal t = v.toDouble();
        for (size_t i = 0; i < fill_.size(); ++i) fill_[i] = fillFrom_[i] + (fillTo_[i] - fillFrom_[i]) * t;
        red_ = redFrom_ + (redTo_ - redFrom_) * t;
        update();
    });
    shake_->setDuration(400);
    shake_->setStartValue(0.0);
    shake_->setEndValue(1.0);
    shake_->setEasingCurve(ui::easeInOutCurve());
    connect(shake_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shift_ = shakeShift(v.toDouble());
        update();
    });
}

QSize PinDots::sizeHint() const {
    return {4 * kFilledSize + 3 * 18, 32};
}

void PinDots::setState(int filled, bool error) {
    if (filled == filled_ && error == error_) return;
    filled_ = filled;
    error_ = error;
    fillFrom_ = fill_;
    redFrom_ = red_;
    for (int i = 0; i < 4; ++i) fillTo_[i] = i < filled ? 1.0 : 0.0;
    redTo_ = error ? 1.0 : 0.0;
    change_->stop();
    change_->start();
}

void PinDots::shake() {
    shake_->stop();
    shake_->start();
}

bool PinDots::isShaking() const {
    return shake_->state() == QAbstractAnimation::Running;
}

qreal PinDots::shakeShift(qreal t) {
    struct Knot {
        qreal at, shift;
    };
    static constexpr Knot knots[] = {{0, 0},        {1.0 / 8, -10}, {3.0 / 8, 10},
                                     {5.0 / 8, -8}, {7.0 / 8, 6},   {1, 0}};
    t = std::clamp(t, 0.0, 1.0);
    for (size_t i = 1; i < std::size(knots); ++i) {
        if (t <= knots[i].at) {
            const auto& a = knots[i - 1];
            const auto& b = knots[i];
            return a.shift + (b.shift - a.shift) * (t - a.at) / (b.at - a.at);
        }
    }
    return 0;
}

void PinDots::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The dots sit in fixed slots, left to right: digits read left to right in every language.
    constexpr qreal slot = kFilledSize + 18;
    const qreal left = (width() - 4 * slot + 18) / 2 + shift_;
    const QColor red(kErrorColor);
    for (int i = 0; i < 4; ++i) {
        const qreal f = fill_[i];
        const qreal size = kEmptySize + (kFilledSize - kEmptySize) * f;
        const QPointF centre(left + i * slot + kFilledSize / 2.0, height() / 2.0);
        const QRectF dot(centre.x() - size / 2, centre.y() - size / 2, size, size);
        const QColor fill = mixColors(mixColors(whiteAt(0.12), roleColor_, f), red, red_);
        const QColor border = mixColors(mixColors(whiteAt(0.2), roleColor_, f), red, red_);
        const qreal glow = 0.5 * f * (1 - red_);
        if (glow > 0) ui::paintSoftShadow(p, dot, size / 2, withOpacity(roleColor_, glow), 8);
        p.setPen(QPen(border, 1.5));
        p.setBrush(fill);
        p.drawEllipse(dot.adjusted(0.75, 0.75, -0.75, -0.75));
    }
}

// --- Dialog --------------------------------------------------------------------------------------

PinEntryDialog::PinEntryDialog(User user, QWidget* parent, std::shared_ptr<Clock> clock)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      user_(std::move(user)),
      role_(pinDialogRoleAppearance(user_.role)),
      initials_(userInitials(user_.name)),
      bloc_(ui::lookup<AuthBloc>(parent)),
      clock_(std::move(clock)) {
    if (!bloc_) throw std::logic_error("PinEntryDialog needs the sign-in state machine provided above it");
    setObjectName(QStringLiteral("PinEntryDialog"));
    if (seeThroughWindows()) {
        setAttribute(Qt::WA_TranslucentBackground);
        shadow_ = kShadowRoom;
    }
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(user_.name);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(shadow_, shadow_, shadow_, shadow_);
    outer->setSpacing(0);

    auto* header = new PinHeader(user_, role_, initials_, this);
    header_ = header;
    back_ = header->back;
    connect(back_, &QAbstractButton::clicked, this, [this] { goBack(); });
    outer->addWidget(header_);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 26, 24, 24);
    body->setSpacing(0);
    dots_ = new PinDots(role_.color, this);
    body->addWidget(dots_);
    body->addSpacing(10);
    hint_ = new HintLine(this);
    body->addWidget(hint_);
    body->addSpacing(24);

    auto* keypad = new PinKeypad(
        [this](int d, QWidget* parent) {
            return digitKeys_[d] = new NumKey(QString::number(d), role_.color, parent);
        },
        [this](QWidget* parent) { return backspace_ = new BackspaceKey(parent); }, 10, this);
    connect(keypad, &PinKeypad::digitClicked, this, [this](int d) { onDigit(QString::number(d)); });
    connect(backspace_, &QAbstractButton::clicked, this, [this] { onBackspace(); });
    body->addWidget(keypad);
    body->addSpacing(18);

    auto* login = new LoginButton(role_, this);
    login_ = login;
    connect(login_, &QAbstractButton::clicked, this, [this] { submit(); });
    body->addWidget(login_);
    outer->addLayout(body);

    setFixedSize(kWidth + 2 * shadow_, outer->sizeHint().height());
    if (shadow_ == 0) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }

    subscription_ = bloc_->listen([this](const AuthState& state) { onState(state); });
    refresh();
}

PinEntryDialog::~PinEntryDialog() {
    if (barrier_) delete barrier_;
}

QString PinEntryDialog::hintText() const {
    return hasError_ ? kIncorrectPin : kEnterPin;
}

QWidget* PinEntryDialog::hostWindow() const {
    return parentWidget() ? parentWidget()->window() : nullptr;
}

void PinEntryDialog::onDigit(const QString& digit) {
    if (pin_.size() >= 4 || submitting_) return;
    pin_ += digit;
    hasError_ = false;
    refresh();
    if (pin_.size() == 4) autoSubmit_ = clock_->singleShot(kAutoSubmitDelay, [this] { submit(); });
}

void PinEntryDialog::onBackspace() {
    if (pin_.isEmpty() || submitting_) return;
    pin_.chop(1);
    refresh();
}

void PinEntryDialog::submit() {
    if (pin_.size() != 4 || submitting_) return;
    submitting_ = true;
    refresh();
    // The attempt number is taken before the event goes out: the answer may come back at once.
    attempt_ = bloc_->nextAttempt();
    bloc_->add(LoginWithPin{user_, pin_, attempt_});
}

void PinEntryDialog::goBack() {
    // Leaving within the 120 ms after the fourth digit sends nothing.
    autoSubmit_.cancel();
    close();
}

void PinEntryDialog::onState(const AuthState& state) {
    switch (state.kind) {
        case AuthState::Kind::Authenticated:
            close();
            break;
        case AuthState::Kind::Failure:
            // Only the answer to this dialog's own submit; a failed user sync is not a wrong PIN.
            if (attempt_ != 0 && state.attempt == attempt_) triggerError(state.message);
            break;
        default:
            break;
    }
}

void PinEntryDialog::triggerError(const QString& message) {
    hasError_ = true;
    pin_.clear();
    submitting_ = false;
    attempt_ = 0;
    refresh();
    dots_->shake();
    QWidget* host = hostWindow();
    FloatingNotice::post(host ? host : this, message,
                         {QColor::fromRgba(kNoticeColor), SignInIcon::Lock, 16, 10});
}

void PinEntryDialog::refresh() {
    dots_->setState(static_cast<int>(pin_.size()), hasError_);
    static_cast<HintLine*>(hint_)->setError(hasError_);
    backspace_->setEnabled(!pin_.isEmpty() && !submitting_);
    const bool complete = pin_.size() == 4;
    login_->setEnabled(complete && !submitting_);
    static_cast<LoginButton*>(login_)->setLook(complete, submitting_);
}

void PinEntryDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            goBack();
            return;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            onBackspace();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            submit();
            return;
        default:
            break;
    }
    if (const auto digit = PinKeypad::typedDigit(*event)) {
        if (pin_.size() < 4 && !submitting_) digitKeys_[*digit]->flash();
        onDigit(QString::number(*digit));
        return;
    }
    QWidget::keyPressEvent(event);
}

void PinEntryDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(shadow_, shadow_, -shadow_, -shadow_);
    if (shadow_ > 0) ui::paintSoftShadow(p, card, kRadius, QColor(0, 0, 0, 140), 24, QPointF(0, 10));
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    p.fillPath(shape, QColor::fromRgba(kBackground));

    // The header's ground: the role gradient at 50 %, top left to bottom right.
    const QRectF head(card.left(), card.top(), card.width(), kHeaderHeight);
    p.save();
    p.setClipPath(shape);
    p.fillRect(head, role_.gradientAcross(head, 0.5));
    p.fillRect(QRectF(head.left(), head.bottom() - 1, head.width(), 1), whiteAt(0.06));
    p.restore();

    p.setPen(QPen(whiteAt(0.06), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

void PinEntryDialog::showEvent(QShowEvent* event) {
    QWidget* host = hostWindow();
    if (host && !barrier_) {
        barrier_ = new ModalBarrier(host);
        host->installEventFilter(this);
    }
    placeOverHost();
    QDialog::showEvent(event);
    activateWindow();
    setFocus();
}

void PinEntryDialog::done(int result) {
    // Closed for good (back, Escape or signed in): nothing more is sent or shown.
    autoSubmit_.cancel();
    subscription_.cancel();
    if (barrier_) barrier_->deleteLater();
    if (QWidget* host = hostWindow()) host->removeEventFilter(this);
    QDialog::done(result);
}

bool PinEntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hostWindow() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeOverHost();
    return QDialog::eventFilter(watched, event);
}

void PinEntryDialog::placeOverHost() {
    QWidget* host = hostWindow();
    if (!host) return;
    const QRect area = host->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

}  // namespace kv
