#include "core/ui/stat_row.h"

#include <QLayout>
#include <QStyle>

#include <algorithm>

#include "core/ui/stat_card.h"

namespace kv::ui {

namespace {

// Lays the cards out from the start side, each at its own width, and starts a new line when the
// next card would not fit whole; with `fill`, the cards of a line share out the room left on it.
class StatFlowLayout : public QLayout {
public:
    StatFlowLayout(QWidget* parent, bool fill) : QLayout(parent), fill_(fill) {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(12);
    }
    ~StatFlowLayout() override {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }

    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= count()) return nullptr;
        QLayoutItem* item = items_[static_cast<std::size_t>(index)];
        items_.erase(items_.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override {
        return fill_ ? Qt::Horizontal : Qt::Orientations();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        place(rect, true);
    }
    // On one line, as wide as all the cards side by side.
    QSize sizeHint() const override {
        int width = 0;
        int height = 0;
        for (const QLayoutItem* item : shown()) {
            const QSize hint = item->sizeHint();
            width += hint.width() + (width > 0 ? spacing() : 0);
            height = std::max(height, hint.height());
        }
        return {width, height};
    }
    // As narrow as the widest card, the cards one under the other.
    QSize minimumSize() const override {
        int width = 0;
        for (const QLayoutItem* item : shown()) width = std::max(width, item->sizeHint().width());
        return {width, heightForWidth(width)};
    }

private:
    std::vector<QLayoutItem*> shown() const {
        std::vector<QLayoutItem*> items;
        for (QLayoutItem* item : items_)
            if (!item->isEmpty()) items.push_back(item);
        return items;
    }

    // Where each line ends: as many cards as fit whole on the first lines (at least one, narrowed to
    // the room), then the same number of lines made as even as they fit, so that no card is left
    // alone on a line of its own.
    std::vector<std::size_t> lineEnds(const std::vector<QLayoutItem*>& items, int room) const {
        const auto widthOf = [&](std::size_t i) { return std::min(items[i]->sizeHint().width(), room); };
        const auto fits = [&](std::size_t from, std::size_t to) {
            int used = -spacing();
            for (std::size_t i = from; i < to; ++i) used += spacing() + widthOf(i);
            return to - from <= 1 || used <= room;
        };
        std::vector<std::size_t> greedy;
        for (std::size_t first = 0; first < items.size();) {
            std::size_t end = first + 1;
            while (end < items.size() && fits(first, end + 1)) ++end;
            greedy.push_back(end);
            first = end;
        }
        const std::size_t lines = greedy.size();
        if (lines < 2) return greedy;
        std::vector<std::size_t> even;
        for (std::size_t line = 1; line <= lines; ++line) {
            even.push_back((items.size() * line + lines - 1) / lines);
            const std::size_t from = line > 1 ? even[line - 2] : 0;
            if (!fits(from, even.back())) return greedy;
        }
        return even;
    }

    // Lays the cards out on their lines within `rect`'s width; places them when `apply`. The height
    // used.
    int place(const QRect& rect, bool apply) const {
        const std::vector<QLayoutItem*> items = shown();
        const int gap = spacing();
        const int room = std::max(1, rect.width());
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
                const int cards = static_cast<int>(end - first);
                const int extra = fill_ ? std::max(0, room - used) : 0;
                int x = rect.left();
                for (std::size_t i = first; i < end; ++i) {
                    const int index = static_cast<int>(i - first);
                    const int share = extra * (index + 1) / cards - extra * index / cards;
                    const int width = std::min(items[i]->sizeHint().width(), room) + share;
                    const QRect cell(x, top, width, lineHeight);
                    // Set on the card itself: a card keeps its own width in a layout, not here.
                    const QRect placed = QStyle::visualRect(parentWidget()->layoutDirection(), rect, cell);
                    if (QWidget* card = items[i]->widget())
                        card->setGeometry(placed);
                    else
                        items[i]->setGeometry(placed);
                    x += width + gap;
                }
            }
            top += lineHeight + gap;
            first = end;
        }
        return items.empty() ? 0 : top - gap - rect.top();
    }

    bool fill_;
    std::vector<QLayoutItem*> items_;
};

}  // namespace

StatRow::StatRow(const std::vector<Entry>& entries, QWidget* parent, bool fill) : QWidget(parent) {
    auto* flow = new StatFlowLayout(this, fill);
    for (const Entry& e : entries) {
        auto* card = new StatCard(e.icon, QStringLiteral("0"), {}, e.color, this);
        flow->addWidget(card);
        cards_.push_back(card);
    }
    QSizePolicy policy(fill ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StatRow::set(int index, const QString& value, const QString& label) {
    StatCard* c = card(index);
    c->setValue(value);
    c->setLabel(label);
}

QString StatRow::value(int index) const {
    return card(index)->value();
}

}  // namespace kv::ui
