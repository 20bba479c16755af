/*
 * Shows a short message on top of a host widget and then removes itself. post() clears older
 * notices, creates the new one as a child of the host, sizes it with place() and puts it on top.
 * The constructor has by then started the fade-in and a single-shot timer; the timer calls
 * dismiss(), and the end of the fade-out deletes the widget. Both fades drive opacity_, which
 * paintEvent() applies to all it draws. An event filter on the host keeps the notice in position
 * and in front.
 */
#include "features/auth/presentation/widgets/floating_notice.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

constexpr int kPaddingX = 16;
constexpr int kPaddingY = 14;
constexpr int kIconSize = 20;
constexpr int kIconGap = 12;
constexpr int kFadeMs = 200;
constexpr int kShadow = 12;

}  // namespace

FloatingNotice* FloatingNotice::post(QWidget* host, const QString& message, const Look& look) {
    // deleteLater() acts only once the event loop runs again, so hide() is what takes the old
    // notice off the screen before the new one appears.
    for (auto* older : host->findChildren<FloatingNotice*>(Qt::FindDirectChildrenOnly)) {
        older->hide();
        older->deleteLater();
    }
    auto* notice = new FloatingNotice(host, message, look);
    notice->place();
    notice->show();
    notice->raise();
    return notice;
}

FloatingNotice::FloatingNotice(QWidget* host, QString message, Look look)
    : QWidget(host), message_(std::move(message)), look_(std::move(look)) {
    setObjectName(QStringLiteral("FloatingNotice"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(message_);
    host->installEventFilter(this);

    fade_ = new QVariantAnimation(this);
    fade_->setDuration(kFadeMs);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacity_ = v.toDouble();
        update();
    });
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    fade_->start();

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &FloatingNotice::dismiss);
    timer_->start(kShownFor);
}

QFont FloatingNotice::textFont() const {
    return sizedFont(font(), 14, QFont::Medium);
}

void FloatingNotice::place() {
    auto* host = parentWidget();
    // A host 400 wide with margin 16 gives a notice of 368 and a text width of 304; from 592
    // upwards the notice stays at 560.
    const int width = std::min(kMaxWidth, host->width() - 2 * look_.margin);
    const int textWidth = width - 2 * kPaddingX - kIconSize - kIconGap;
    const qreal textHeight = wrappedHeight(message_, textFont(), textWidth, 2);
    // Text 17 high would give 45 and is raised to 48; text 40 high gives 68.
    const int height = std::max(48, static_cast<int>(std::ceil(textHeight)) + 2 * kPaddingY);
    // The widget reaches kShadow beyond the notice on every side, for its shadow.
    setGeometry((host->width() - width) / 2 - kShadow, host->height() - look_.margin - height - kShadow,
                width + 2 * kShadow, height + 2 * kShadow);
}

void FloatingNotice::dismiss() {
    fade_->stop();
    // Starting from the current opacity avoids a jump if the fade-in is cut short.
    fade_->setStartValue(opacity_);
    fade_->setEndValue(0.0);
    // Connected here and not in the constructor, because the end of the fade-in emits finished too
    // and would delete the notice.
    connect(fade_, &QVariantAnimation::finished, this, &QObject::deleteLater);
    fade_->start();
}

bool FloatingNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) place();
        // Whatever the host shows later stays beneath the notice.
        if (event->type() == QEvent::ChildAdded) QTimer::singleShot(0, this, [this] { raise(); });
    }
    return QWidget::eventFilter(watched, event);
}

void FloatingNotice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_);
    const QRectF box = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    ui::paintSoftShadow(p, box, look_.cornerRadius, QColor(0, 0, 0, 80), 10, QPointF(0, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(look_.ground);
    p.drawRoundedRect(box, look_.cornerRadius, look_.cornerRadius);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Must stay the same sum as in place(), or the text would wrap differently from the height
    // reserved for it.
    const qreal textWidth = box.width() - 2 * kPaddingX - kIconSize - kIconGap;
    const ui::IconTextRow row =
        ui::iconLeadingRow(box.left() + kPaddingX, kIconSize, kIconGap, textWidth, rtl);
    paintSignInIcon(p, look_.icon,
                    QRectF(row.iconX, box.center().y() - kIconSize / 2.0, kIconSize, kIconSize), Qt::white);

    const QFont font = textFont();
    const qreal textHeight = wrappedHeight(message_, font, textWidth, 2);
    const QRectF textBox(row.textX, box.center().y() - textHeight / 2, textWidth, textHeight);
    // AlignAbsolute stops Qt from mirroring left and right a second time; the side follows the
    // layout, the reading direction follows the message.
    QTextOption option(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    option.setTextDirection(directionOf(message_));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p.setPen(Qt::white);
    p.setFont(font);
    p.setClipRect(textBox);
    p.drawText(textBox, message_, option);
}

}  // namespace kv
