/*
 * Slides a panel over its host from the end side. One number, progress_, runs between 0 (out) and
 * 1 (in), and place() turns it into a geometry. open() and close() record the wanted state in
 * open_ and animate from where progress_ stands; the finish handler reads open_ to tell which
 * signal to emit. An event filter on the host keeps the panel fitted when the host is resized.
 */
#include "core/ui/sliding_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/ui/action_buttons.h"
#include "core/ui/color_roles.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"

namespace kv::ui {

SlidingPanel::SlidingPanel(QWidget* host, int width)
    : QWidget(host), host_(host), width_(width), slide_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("slidingPanel"));
    setAttribute(Qt::WA_StyledBackground, false);
    // It paints all of itself: what lies under it is not painted while it is in (nor as it moves).
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    header_ = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(16, 14, 16, 14);
    title_ = textLabel({}, 16, QFont::Bold, color(roles::onSurface), header_);
    title_->setObjectName(QStringLiteral("panelTitle"));
    headerRow->addWidget(title_, 1);
    close_ = actionIcon("close", {}, color(roles::onSurfaceMuted), header_);
    close_->setObjectName(QStringLiteral("panelClose"));
    connect(close_, &QAbstractButton::clicked, this, &SlidingPanel::close);
    headerRow->addWidget(close_);
    header_->hide();
    column->addWidget(header_);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(20, 8, 20, 20);
    body_->setSpacing(10);
    column->addLayout(body_, 1);

    slide_->setDuration(kDurationMs);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toReal();
        place();
    });
    // Stopping an animation early does not emit finished(), so a slide reversed midway reports
    // only the state it ends in. The panel is hidden only once it is fully out.
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        if (open_) {
            Q_EMIT opened();
        } else {
            hide();
            Q_EMIT closed();
        }
    });
    if (host_) host_->installEventFilter(this);
}

void SlidingPanel::setTitle(const QString& title) {
    title_->setText(boundedText(title));
    header_->setVisible(!title.isEmpty());
}

void SlidingPanel::open() {
    open_ = true;
    show();
    raise();
    // Host resizes are ignored while the panel is hidden, so its geometry is brought up to date
    // here.
    place();
    slide_->stop();
    // Starts from the present position, so reopening a half-closed panel does not make it jump.
    slide_->setStartValue(progress_);
    slide_->setEndValue(1.0);
    slide_->start();
}

void SlidingPanel::close() {
    // A repeated close() does nothing and brings no second closed(). open() has no such check: on
    // an open panel it runs from 1 to 1 and emits opened() again.
    if (!open_) return;
    open_ = false;
    slide_->stop();
    slide_->setStartValue(progress_);
    slide_->setEndValue(0.0);
    slide_->start();
}

void SlidingPanel::place() {
    if (!host_) return;
    const int w = std::min(width_, host_->width());
    const int shown = qRound(w * progress_);
    // From the end side: the panel's start edge moves in as it shows.
    const int x = rightToLeft(this) ? shown - w : host_->width() - shown;
    setGeometry(x, 0, w, host_->height());
}

bool SlidingPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize && isVisible()) place();
    return QWidget::eventFilter(watched, event);
}

void SlidingPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The fill must cover the whole rectangle, as WA_OpaquePaintEvent promises Qt that no pixel is
    // left unpainted.
    p.fillRect(rect(), color(roles::surface));
    // A hairline along the edge it slides in by.
    const int edge = rightToLeft(this) ? width() - 1 : 0;
    p.fillRect(QRect(edge, 0, 1, height()), color(roles::outline));
}

void SlidingPanel::changeEvent(QEvent* event) {
    // The panel belongs to the other side of the host once the direction flips.
    if (event->type() == QEvent::LayoutDirectionChange && isVisible()) place();
    QWidget::changeEvent(event);
}

}  // namespace kv::ui
