/*
 * Wraps items onto lines, using one routine for both measuring and placing. lineEnds decides where
 * the lines break, and place walks those lines to add up their height and, when asked, to set the
 * geometry. heightForWidth runs it without placing and setGeometry runs it with, so the height
 * promised for a width is the height then used. Items that report themselves empty, such as hidden
 * widgets, take neither room nor a gap.
 */
#include "core/ui/flow_layout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace kv::ui {

FlowLayout::FlowLayout(QWidget* parent, Options options) : QLayout(parent), options_(options) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(options_.spacing);
}

// The layout owns its items and has to delete them itself; the widgets they wrap belong to their
// parent widget and are left alone.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.push_back(item);
}

int FlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    // Null past the end is what stops loops that take items until none is left, the destructor's
    // among them.
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return options_.fill ? Qt::Horizontal : Qt::Orientations();
}

int FlowLayout::heightForWidth(int width) const {
    return place(QRect(0, 0, width, 0), false);
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

QSize FlowLayout::sizeHint() const {
    if (options_.narrow) return widestItem();
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : shown()) {
        const QSize hint = item->sizeHint();
        // A gap is added only after some width is there: hints of 80, 60 and 50 with a spacing of
        // 12 give 190 + 24 = 214.
        width += hint.width() + (width > 0 ? spacing() : 0);
        height = std::max(height, hint.height());
    }
    return {width, height};
}

QSize FlowLayout::minimumSize() const {
    if (options_.narrow) return widestItem();
    int width = 0;
    for (const QLayoutItem* item : shown()) width = std::max(width, item->sizeHint().width());
    // The height goes with this very width: with 80, 60 and 50 and a spacing of 12, 60 + 12 + 50
    // is over 80, so each item gets its own line.
    return {width, heightForWidth(width)};
}

QSize FlowLayout::widestItem() const {
    QSize size;
    // expandedTo works on each dimension alone, so the width and the height may come from
    // different items.
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    return size;
}

std::vector<QLayoutItem*> FlowLayout::shown() const {
    std::vector<QLayoutItem*> items;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) items.push_back(item);
    return items;
}

// Where each line ends: as many items as fit whole on the first lines (at least one, narrowed to the
// room); when even, then the same number of lines made as even as they fit, the first lines the
// fuller.
std::vector<std::size_t> FlowLayout::lineEnds(const std::vector<QLayoutItem*>& items, int room) const {
    const auto widthOf = [&](std::size_t i) { return std::min(items[i]->sizeHint().width(), room); };
    const auto fits = [&](std::size_t from, std::size_t to) {
        // Starting one gap below zero cancels the gap added before the first item: two items of
        // 100 with a spacing of 12 come to 212.
        int used = -spacing();
        for (std::size_t i = from; i < to; ++i) used += spacing() + widthOf(i);
        // An item alone always fits, since widthOf has already cut it to the room.
        return to - from <= 1 || used <= room;
    };
    std::vector<std::size_t> greedy;
    for (std::size_t first = 0; first < items.size();) {
        // Each line takes at least one item, without which the loop would never move on.
        std::size_t end = first + 1;
        while (end < items.size() && fits(first, end + 1)) ++end;
        greedy.push_back(end);
        first = end;
    }
    const std::size_t lines = greedy.size();
    if (!options_.even || lines < 2) return greedy;
    std::vector<std::size_t> even;
    for (std::size_t line = 1; line <= lines; ++line) {
        // Rounded up, so the earlier lines get the surplus: 7 items on 3 lines end at 3, 5 and 7,
        // which makes lines of 3, 2 and 2.
        even.push_back((items.size() * line + lines - 1) / lines);
        const std::size_t from = line > 1 ? even[line - 2] : 0;
        // Equal numbers of items need not be equally wide. If one of the even lines overflows, the
        // greedy breaks, which fit, are used for all of them.
        if (!fits(from, even.back())) return greedy;
    }
    return even;
}

// Lays the items out on their lines within `rect`'s width; places them when `apply`. The height used.
int FlowLayout::place(const QRect& rect, bool apply) const {
    const std::vector<QLayoutItem*> items = shown();
    const int gap = spacing();
    // A width of zero or less still leaves a room of 1, so items are never given a negative width.
    const int room = std::max(1, rect.width());
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    int top = rect.top();
    std::size_t first = 0;
    for (const std::size_t end : lineEnds(items, room)) {
        int lineHeight = 0;
        int used = -gap;
        for (std::size_t i = first; i < end; ++i) {
            lineHeight = std::max(lineHeight, items[i]->sizeHint().height());
            used += gap + std::min(items[i]->sizeHint().width(), room);
        }
        if (apply) {
            const int shown = static_cast<int>(end - first);
            const int extra = options_.fill ? std::max(0, room - used) : 0;
            // With fill the line already takes the whole room, so centring has nothing left to
            // shift.
            int x = rect.left() + (options_.centred && !options_.fill ? std::max(0, room - used) / 2 : 0);
            for (std::size_t i = first; i < end; ++i) {
                const int index = static_cast<int>(i - first);
                // The difference of two rounded-down running totals hands out every pixel: an
                // extra of 10 over 3 items gives 3, 3 and 4, where a plain 10 / 3 each would lose
                // one.
                const int share = extra * (index + 1) / shown - extra * index / shown;
                const int width = std::min(items[i]->sizeHint().width(), room) + share;
                const int height = options_.fullHeight ? lineHeight : items[i]->sizeHint().height();
                // Reckoned from the left as if for a left-to-right layout; visualRect mirrors the
                // cell within the rect afterwards. An item of 30 on a line of 40 sits 5 down.
                const QRect cell(x, top + (lineHeight - height) / 2, width, height);
                // Set on the widget itself: a widget of a fixed width keeps it in a layout item.
                const QRect placed = QStyle::visualRect(direction, rect, cell);
                if (QWidget* widget = items[i]->widget())
                    widget->setGeometry(placed);
                else
                    items[i]->setGeometry(placed);
                x += width + gap;
            }
        }
        top += lineHeight + gap;
        first = end;
    }
    // top has run one gap beyond the last line: two lines of 30 with a gap of 12 bring it to 84,
    // and 84 - 12 = 72 is the height used.
    return items.empty() ? 0 : top - gap - rect.top();
}

}  // namespace kv::ui
