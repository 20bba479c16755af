#include "features/auth/presentation/screens/lock_screen_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/i18n/app_translations.h"
#include "core/ui/provider_scope.h"
#include "core/ui/theme.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/auth/presentation/widgets/floating_notice.h"
#include "features/auth/presentation/widgets/pin_keypad.h"
#include "features/auth/presentation/widgets/sign_in_painting.h"

namespace kv {
namespace {

constexpr int kPadding = 28;
constexpr int kCellWidth = 90;
constexpr int kCellHeight = 60;  // cells are 1.5 times as wide as high
constexpr int kCellSpacing = 16;
const QColor kBarrier(0xCC0B0A14);

// Lock icon, title, the user's name, the prompt and the four dots.
class LockHeader : public QWidget {
public:
    LockHeader(QString name, QWidget* parent) : QWidget(parent), name_(std::move(name)) {
        setFixedHeight(178);
    }

    void setFilled(int filled) {
        filled_ = filled;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& scheme = ui::currentScheme();
        const qreal cx = width() / 2.0;
        paintSignInIcon(p, SignInIcon::Lock, QRectF(cx - 20, 0, 40, 40),
                        QColor::fromRgba(LockScreenDialog::kAccent));

        qreal y = 40 + 14;
        auto line = [&](const QString& text, const QFont& font, const QColor& color, qreal gapAfter) {
            const QFontMetricsF m(font);
            p.setFont(font);
            p.setPen(color);
            drawTextLine(p, QRectF(0, y, width(), m.height()), Qt::AlignCenter,
                         m.elidedText(text, Qt::ElideRight, width()));
            y += m.height() + gapAfter;
        };
        line(kv::tr("locked"), sizedFont(font(), 20, QFont::Bold), scheme.onSurface, 6);
        line(name_, sizedFont(font(), 16, QFont::Medium), scheme.onSurface, 4);
        line(kv::tr("enter_pin_to_unlock"), sizedFont(font(), 14), scheme.onSurfaceVariant, 20);

        // Dots left to right: digits read left to right in every language.
        constexpr qreal dot = 16, gap = 14;
        const qreal left = cx - (4 * dot + 3 * gap) / 2;
        for (int i = 0; i < 4; ++i) {
            const QRectF circle(left + i * (dot + gap), y, dot, dot);
            p.setPen(QPen(QColor::fromRgba(LockScreenDialog::kDotRim), 1));
            p.setBrush(i < filled_ ? QColor::fromRgba(LockScreenDialog::kAccent)
                                   : QColor::fromRgba(LockScreenDialog::kDotEmpty));
            p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

private:
    QString name_;
    int filled_ = 0;
};

// The keypad's twelfth cell: clears the whole entry.
class ClearButton : public HoverButton {
public:
    explicit ClearButton(QWidget* parent) : HoverButton(120, parent) {
        setObjectName(QStringLiteral("clearButton"));
        setFixedSize(kCellWidth, kCellHeight);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal h = hover() + (isDown() ? 1 : 0);
        if (h > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, static_cast<int>(12 * h)));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        paintSignInIcon(p, SignInIcon::BackspaceOutline,
                        QRectF(width() / 2.0 - 14, height() / 2.0 - 14, 28, 28),
                        QColor::fromRgba(LockScreenDialog::kClearIcon));
    }
};

// Unlock: red with a white bold caption while four digits are entered; greyed out otherwise.
class UnlockButton : public HoverButton {
public:
    explicit UnlockButton(QWidget* parent) : HoverButton(120, parent) {
        setObjectName(QStringLiteral("unlockButton"));
        setFixedHeight(50);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& scheme = ui::currentScheme();
        QColor ground = QColor::fromRgba(LockScreenDialog::kAccent);
        QColor ink = Qt::white;
        if (!isEnabled()) {
            ground = withOpacity(scheme.onSurface, 0.12);
            ink = withOpacity(scheme.onSurface, 0.38);
        } else {
            ground = mixColors(ground, ground.darker(110), hover());
            if (isDown()) ground = ground.darker(115);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        p.setPen(ink);
        p.setFont(sizedFont(font(), 16, QFont::Bold));
        drawTextLine(p, rect(), Qt::AlignCenter, text());
    }
};

// A plain text button in the accent colour.
class TextButton : public HoverButton {
public:
    explicit TextButton(QWidget* parent) : HoverButton(120, parent) {
        setFixedHeight(40);
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override {
        const qreal w = QFontMetricsF(textFont()).horizontalAdvance(text()) + 32;
        return {static_cast<int>(std::ceil(w)), 40};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor primary = ui::currentScheme().primary;
        const qreal h = hover() + (isDown() ? 1 : 0);
        if (h > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(withOpacity(primary, 0.08 * h));
            p.drawRoundedRect(QRectF(rect()), 20, 20);
        }
        p.setPen(primary);
        p.setFont(textFont());
        drawTextLine(p, rect(), Qt::AlignCenter, text());
    }

private:
    QFont textFont() const { return sizedFont(font(), 14, QFont::DemiBold); }
};

// The dialog's light card.
class LockCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::currentScheme().surface);
        p.drawRoundedRect(QRectF(rect()), LockScreenDialog::kRadius, LockScreenDialog::kRadius);
    }
};

bool isInputEvent(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
    }
}

}  // namespace

// --- Keypad cell ---------------------------------------------------------------------------------

NumberButton::NumberButton(QString digit, QWidget* parent)
    : QAbstractButton(parent), digit_(std::move(digit)) {
    setObjectName(QStringLiteral("digit_") + digit_);
    setText(digit_);
    setFixedSize(kCellWidth, kCellHeight);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void NumberButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor face = QColor::fromRgba(LockScreenDialog::kKeyFace);
    if (underMouse()) face = face.darker(104);
    if (isDown()) face = face.darker(110);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    p.setPen(QColor(0xFF212121));
    p.setFont(sizedFont(font(), 26, QFont::Bold));
    drawTextLine(p, rect(), Qt::AlignCenter, digit_);
}

// --- Lock screen ---------------------------------------------------------------------------------

LockScreenDialog::LockScreenDialog(User user, QWidget* host)
    : QWidget(host ? host->window() : nullptr),
      user_(std::move(user)),
      host_(host),
      bloc_(ui::lookup<AuthBloc>(host)) {
    if (!bloc_) throw std::logic_error("LockScreenDialog needs the sign-in state machine provided above it");
    setObjectName(QStringLiteral("LockScreenDialog"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    hide();

    card_ = new LockCard(this);
    card_->setObjectName(QStringLiteral("lockCard"));
    card_->setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(kPadding, kPadding, kPadding, 20);
    column->setSpacing(0);

    auto* header = new LockHeader(user_.name, card_);
    header_ = header;
    column->addWidget(header_);
    column->addSpacing(22);

    keypad_ =
        new PinKeypad([](int d, QWidget* parent) { return new NumberButton(QString::number(d), parent); },
                      [](QWidget* parent) { return new ClearButton(parent); }, kCellSpacing, card_);
    connect(keypad_, &PinKeypad::digitClicked, this, [this](int d) { onDigitPress(QString::number(d)); });
    connect(keypad_->lastKey(), &QAbstractButton::clicked, this, [this] { onClear(); });
    column->addWidget(keypad_, 0, Qt::AlignHCenter);
    column->addSpacing(24);

    unlock_ = new UnlockButton(card_);
    connect(unlock_, &QAbstractButton::clicked, this, [this] { onSubmit(); });
    column->addWidget(unlock_);
    column->addSpacing(8);

    switchUser_ = new TextButton(card_);
    switchUser_->setObjectName(QStringLiteral("switchUserButton"));
    connect(switchUser_, &QAbstractButton::clicked, this, [this] { onSwitchUser(); });
    column->addWidget(switchUser_, 0, Qt::AlignHCenter);

    retranslate();
    refresh();
    card_->adjustSize();

    subscription_ = bloc_->listen([this](const AuthState& state) { onState(state); });
    // The selling screen beneath went away (signed out): so does the lock.
    if (host) connect(host, &QObject::destroyed, this, [this] { finish(); });
}

LockScreenDialog::~LockScreenDialog() {
    if (!finished_) qApp->removeEventFilter(this);
}

void LockScreenDialog::open() {
    QWidget* window = parentWidget();
    if (!window) return;
    previousFocus_ = QApplication::focusWidget();
    setGeometry(window->rect());
    window->installEventFilter(this);
    qApp->installEventFilter(this);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

QAbstractButton* LockScreenDialog::digitButton(int digit) const {
    return keypad_->digitKey(digit);
}

QAbstractButton* LockScreenDialog::clearButton() const {
    return keypad_->lastKey();
}

QRect LockScreenDialog::cardGeometry() const {
    return card_->geometry();
}

void LockScreenDialog::onDigitPress(const QString& digit) {
    if (pin_.size() >= 4) return;
    pin_ += digit;
    refresh();
}

void LockScreenDialog::onClear() {
    pin_.clear();
    refresh();
}

void LockScreenDialog::onSubmit() {
    if (pin_.size() != 4) return;
    const std::uint64_t attempt = bloc_->nextAttempt();
    attempts_.insert(attempt);
    bloc_->add(LoginWithPin{user_, pin_, attempt});
}

void LockScreenDialog::onSwitchUser() {
    bloc_->add(Logout{});
}

void LockScreenDialog::onState(const AuthState& state) {
    switch (state.kind) {
        case AuthState::Kind::Authenticated:
            // Only the answer to this lock's own Unlock opens it; a state put back by anything else
            // (a user sync ending, say) must not.
            if (attempts_.contains(state.attempt)) finish();
            break;
        case AuthState::Kind::Unauthenticated:
            finish();
            break;
        case AuthState::Kind::Failure:
            if (attempts_.contains(state.attempt)) {
                FloatingNotice::post(this, state.message,
                                     {QColor::fromRgba(kNoticeColor), SignInIcon::Error, 16, 10});
                onClear();
            }
            break;
        default:
            break;
    }
}

void LockScreenDialog::refresh() {
    static_cast<LockHeader*>(header_)->setFilled(static_cast<int>(pin_.size()));
    unlock_->setEnabled(pin_.size() == 4);
}

void LockScreenDialog::retranslate() {
    unlock_->setText(kv::tr("unlock"));
    switchUser_->setText(kv::tr("switch_user"));
    switchUser_->setFixedWidth(switchUser_->sizeHint().width());
    header_->update();
}

void LockScreenDialog::finish() {
    if (finished_) return;
    finished_ = true;
    subscription_.cancel();
    qApp->removeEventFilter(this);
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    hide();
    if (previousFocus_) previousFocus_->setFocus(Qt::OtherFocusReason);
    deleteLater();
}

bool LockScreenDialog::isInside(const QObject* object) const {
    for (auto* w = qobject_cast<const QWidget*>(object); w; w = w->parentWidget()) {
        if (w == this) return true;
    }
    return false;
}

bool LockScreenDialog::eventFilter(QObject* watched, QEvent* event) {
    if (finished_) return false;
    QWidget* window = parentWidget();
    if (watched == window) {
        switch (event->type()) {
            case QEvent::Resize:
                setGeometry(window->rect());
                break;
            case QEvent::Close:
                // The window stays open while locked: closing it would drop the cart beneath.
                event->ignore();
                return true;
            case QEvent::ChildAdded:
                // Whatever the window shows later stays beneath the lock.
                QTimer::singleShot(0, this, [this] {
                    if (!finished_) raise();
                });
                break;
            default:
                break;
        }
    }
    if (!isVisible()) return false;
    // Nothing beneath the lock takes input or fires a shortcut while it is shown.
    if (event->type() == QEvent::Shortcut) return window && window->isActiveWindow();
    if (isInputEvent(event->type()) && watched->isWidgetType() && !isInside(watched)) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == window) return true;
    }
    return false;
}

bool LockScreenDialog::focusNextPrevChild(bool) {
    return true;  // Tab stays on the lock
}

void LockScreenDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            onClear();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            onSubmit();
            break;
        default:
            if (const auto digit = PinKeypad::typedDigit(*event)) onDigitPress(QString::number(*digit));
            break;
    }
    // Escape and everything else end here: nothing reaches the window beneath.
    event->accept();
}

void LockScreenDialog::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
    } else {
        event->ignore();
    }
}

void LockScreenDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void LockScreenDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kBarrier);
    ui::paintSoftShadow(p, QRectF(card_->geometry()), kRadius, QColor(0, 0, 0, 120), 28, QPointF(0, 12));
}

void LockScreenDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize size = card_->size();
    card_->move((width() - size.width()) / 2, std::max(16, (height() - size.height()) / 2));
}

}  // namespace kv
