#include "core/ui/connectivity_banner.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "core/connectivity/connectivity_service.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"

namespace kv {
namespace {

constexpr int kPaddingX = 16;
constexpr int kPaddingY = 7;
constexpr int kIconSize = 16;
constexpr int kIconGap = 8;
constexpr double kTextPixels = 12.5;
// 20 frames of 15 ms make the 300 ms resize end exactly on a frame.
constexpr std::chrono::milliseconds kFrame{15};

}  // namespace

// --- The bar -------------------------------------------------------------------------------------

ConnectivityBar::ConnectivityBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ConnectivityBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text());
}

void ConnectivityBar::setLook(Look look) {
    if (look == look_) return;
    look_ = look;
    setAccessibleName(text());
    updateGeometry();
    update();
}

QString ConnectivityBar::text() const {
    //% "Working offline — data may be outdated"
    if (look_ == Look::Offline) return kv::tr("connectivity_offline");
    //% "Back online — syncing…"
    return kv::tr("connectivity_back_online");
}

QColor ConnectivityBar::color() const {
    return QColor::fromRgba(look_ == Look::Offline ? kOfflineColor : kBackOnlineColor);
}

QFont ConnectivityBar::textFont() const {
    QFont f = font();
    f.setPointSizeF(kTextPixels * 72.0 / 96.0);
    f.setWeight(QFont::DemiBold);
    return f;
}

int ConnectivityBar::naturalHeight() const {
    return kPaddingY + std::max(kIconSize, QFontMetrics(textFont()).height()) + kPaddingY;
}

QSize ConnectivityBar::sizeHint() const {
    const int textWidth = QFontMetrics(textFont()).horizontalAdvance(text());
    return {kPaddingX + kIconSize + kIconGap + textWidth + kPaddingX, naturalHeight()};
}

void ConnectivityBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void ConnectivityBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor background = color();
    p.fillRect(rect(), background);

    const QFont f = textFont();
    const QFontMetrics fm(f);
    const int room = std::max(0, width() - 2 * kPaddingX - kIconSize - kIconGap);
    const QString shown = fm.elidedText(text(), Qt::ElideRight, room);
    const int textWidth = fm.horizontalAdvance(shown);
    const int rowWidth = kIconSize + kIconGap + textWidth;
    const int left = (width() - rowWidth) / 2;
    // The row stays centred while the bar grows or shrinks, clipped by the bar's edges.
    const int middle = height() / 2;

    // The icon leads the row: on the left, or on the right in a right-to-left layout. The text
    // itself is English and always runs left to right, so its punctuation stays where it belongs.
    const ui::IconTextRow row =
        ui::iconLeadingRow(left, kIconSize, kIconGap, textWidth, layoutDirection() == Qt::RightToLeft);

    ui::icon::paint(p, look_ == Look::Offline ? "cloud_off" : "cloud_done",
                    QRectF(row.iconX, middle - kIconSize / 2.0, kIconSize, kIconSize), Qt::white);

    p.setLayoutDirection(Qt::LeftToRight);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(static_cast<int>(row.textX), middle - fm.height() / 2, textWidth, fm.height()),
               Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// --- The banner ----------------------------------------------------------------------------------

ConnectivityBanner::ConnectivityBanner(QWidget* child, std::function<void()> reconnect,
                                       std::shared_ptr<Clock> clock, QWidget* parent)
    : QWidget(parent),
      service_(sl().get<ConnectivityService>()),
      reconnect_(std::move(reconnect)),
      clock_(std::move(clock)) {
    setObjectName(QStringLiteral("ConnectivityBanner"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new ConnectivityBar(this);
    layout->addWidget(bar_);
    if (child) layout->addWidget(child, 1);

    // A banner made while offline shows the amber bar straight away, without growing into it.
    offline_ = !service_->isOnline();
    updateBar(false);
    status_ = service_->statusStream().listen([this](bool online) { onStatusChanged(online); });
}

// The subscription and the timers are members: leaving the screen cancels them all.
ConnectivityBanner::~ConnectivityBanner() = default;

void ConnectivityBanner::onStatusChanged(bool online) {
    if (online) {
        offline_ = false;
        backOnline_ = true;
        updateBar(true);
        if (reconnect_) reconnect_();
        // Replacing the handle cancels an earlier timer, so the green bar gets its full time again.
        backOnlineTimer_ = clock_->singleShot(kBackOnlineFor, [this] {
            backOnline_ = false;
            updateBar(true);
        });
    } else {
        backOnlineTimer_.cancel();
        offline_ = true;
        backOnline_ = false;
        updateBar(true);
    }
}

void ConnectivityBanner::updateBar(bool animate) {
    const bool shown = offline_ || backOnline_;
    // While it collapses, the bar keeps the look it had.
    if (shown) {
        bar_->setLook(offline_ && !backOnline_ ? ConnectivityBar::Look::Offline
                                               : ConnectivityBar::Look::BackOnline);
    }
    const int target = shown ? bar_->naturalHeight() : 0;
    auto apply = [this](int height) {
        bar_->setFixedHeight(height);
        bar_->setVisible(height > 0);
    };
    if (!animate) {
        resizeTimer_.cancel();
        resizeTo_ = target;
        apply(target);
        return;
    }
    const int current = bar_->isHidden() ? 0 : bar_->maximumHeight();
    if (target == current && !resizeTimer_.active()) return;
    if (target == resizeTo_ && resizeTimer_.active()) return;
    resizeFrom_ = current;
    resizeTo_ = target;
    resizeStart_ = clock_->now();
    resizeTimer_ = clock_->periodic(kFrame, [this, apply] {
        const double elapsed = static_cast<double>(resizeStart_.msecsTo(clock_->now()));
        const double t = std::clamp(elapsed / static_cast<double>(kResizeDuration.count()), 0.0, 1.0);
        static const QEasingCurve curve = ui::easeOutCurve();
        apply(qRound(resizeFrom_ + (resizeTo_ - resizeFrom_) * curve.valueForProgress(t)));
        if (t >= 1.0) resizeTimer_.cancel();
    });
}

}  // namespace kv
