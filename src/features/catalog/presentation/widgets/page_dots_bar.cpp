/*
 * Draws the page dots and turns clicks into page requests. setDots stores the new dots and gives
 * each width glide its target; painting reads the widths as they are at that moment, while hit
 * testing and dotRect use the settled ones. Both go through placement, so drawing and clicking
 * share one geometry, mirrored for right-to-left layouts.
 */
#include "features/catalog/presentation/widgets/page_dots_bar.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/ui/glide.h"
#include "core/ui/painting.h"
#include "core/ui/theme.h"

namespace kv {

PageDotsBar::PageDotsBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pageDots"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The glides are made once and belong to places in the row, not to pages, so a width can move
    // on from its present value when setDots changes which place is current.
    for (int i = 0; i < catalog_paging::kMaxDots; ++i)
        widths_.push_back(new ui::Glide(this, 200, kDot, ui::easeInOutCurve()));
}

void PageDotsBar::setDots(std::vector<catalog_paging::PageDot> dots) {
    if (dots == dots_) return;
    // Only the number of dots or the pattern of blanks counts as a resize. Moving the current page
    // swaps a wide dot with a narrow one and leaves sizeHint the same.
    const bool resized = dots.size() != dots_.size() || [&] {
        for (std::size_t i = 0; i < dots.size(); ++i)
            if (dots[i].blank != dots_[i].blank) return true;
        return false;
    }();
    const bool first = dots_.empty();
    dots_ = std::move(dots);
    for (std::size_t i = 0; i < dots_.size() && i < widths_.size(); ++i) {
        const qreal target = dots_[i].current ? kCurrentDot : kDot;
        // The first dots take their widths at once, as there is no earlier row to glide from.
        if (first) {
            widths_[i]->jumpTo(target);
        } else {
            widths_[i]->setTarget(target);
        }
    }
    if (resized) updateGeometry();
    update();
}

// Half a gap goes on either side of a dot. Three dots with the middle one current settle at left
// edges 3, 18 and 52 with a total of 64; right to left, each edge becomes total - left - width, so
// the first dot lands at 52. A blank still gets an entry of zero width, which keeps indexes equal
// to those of dots_.
std::vector<std::pair<qreal, qreal>> PageDotsBar::placement(bool settled) const {
    std::vector<std::pair<qreal, qreal>> out;
    qreal x = 0;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        if (dots_[i].blank) {
            out.emplace_back(x, 0);
            continue;
        }
        const qreal w = settled ? (dots_[i].current ? kCurrentDot : kDot) : widths_[i]->value();
        out.emplace_back(x + kGap / 2.0, w);
        x += w + kGap;
    }
    if (layoutDirection() == Qt::RightToLeft) {
        const qreal total = x;
        for (auto& [left, w] : out) left = total - left - w;
    }
    return out;
}

QRect PageDotsBar::dotRect(std::size_t i) const {
    if (i >= dots_.size() || dots_[i].blank) return {};
    const auto [left, w] = placement(true)[i];
    // toAlignedRect rounds outwards: at a height of 34 the dot spans 12.5 to 21.5, so the
    // rectangle starts at 12 and is 10 high.
    return QRectF(left, (height() - kDot) / 2.0, w, kDot).toAlignedRect();
}

QSize PageDotsBar::sizeHint() const {
    int w = 0;
    for (const auto& d : dots_)
        if (!d.blank) w += (d.current ? kCurrentDot : kDot) + kGap;
    return {w, 34};
}

void PageDotsBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const auto places = placement(false);
    const qreal top = (height() - kDot) / 2.0;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        if (dots_[i].blank) continue;
        const auto [left, w] = places[i];
        p.setBrush(dots_[i].current ? ui::currentScheme().primary : QColor(ui::tokens::neutral::n300));
        p.drawRoundedRect(QRectF(left, top, w, kDot), kDot / 2.0, kDot / 2.0);
    }
}

void PageDotsBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const qreal x = event->position().x();
    // Settled places keep the click targets still during a glide. Each target is half open, such
    // as 0 to 15 and then 15 to 49, so neighbours never share a point; the height of the click is
    // not checked.
    const auto places = placement(true);
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        if (dots_[i].blank) continue;
        const auto [left, w] = places[i];
        // The gap around a dot belongs to it, so small dots are easy to hit.
        if (x >= left - kGap / 2.0 && x < left + w + kGap / 2.0) {
            Q_EMIT pageTapped(dots_[i].page);
            return;
        }
    }
}

}  // namespace kv
