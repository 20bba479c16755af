#include "features/catalog/presentation/widgets/pos_widget_support.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "core/ui/surface.h"

namespace kv::pos_ui {

StartLabel::StartLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    alignToStart();
}

void StartLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) alignToStart();
    QLabel::changeEvent(event);
}

void StartLabel::alignToStart() {
    const Qt::Alignment current = alignment();
    if (current & Qt::AlignHCenter) return;
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment(side | Qt::AlignAbsolute | (current & Qt::AlignVertical_Mask));
}

void alignAmountToEnd(QLineEdit* field) {
    const bool rtl = field->parentWidget() && field->parentWidget()->layoutDirection() == Qt::RightToLeft;
    field->setAlignment((rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

QString leftToRight(const QString& text) {
    // Left-to-right marks on both sides: the digits and the currency then form one run however the
    // text around them reads.
    return QChar(0x200E) + text + QChar(0x200E);
}

QLabel* textLabel(const QString& text, qreal pixelSize, QFont::Weight weight, const QColor& color,
                  QWidget* parent) {
    auto* label = new StartLabel(text, parent);
    label->setFont(ui::sizedFont(parent ? parent->font() : QFont(), pixelSize, weight));
    setLabelColor(label, color);
    return label;
}

void setLabelColor(QLabel* label, const QColor& color) {
    ui::setInk(label, color);
}

QLabel* iconLabel(std::string_view icon, int size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    label->setPixmap(
        ui::icon::pixmap(icon, size, color, ratio, parent ? parent->layoutDirection() : Qt::LeftToRight));
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* hairline(QWidget* parent, const QColor& color) {
    auto* line = new ui::Surface(color, Qt::transparent, 0, parent);
    line->setFixedHeight(1);
    return line;
}

CentredFlowLayout::CentredFlowLayout(QWidget* parent, int hSpacing, int vSpacing)
    : QLayout(parent), hSpacing_(hSpacing), vSpacing_(vSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

CentredFlowLayout::~CentredFlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void CentredFlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* CentredFlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

void CentredFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize CentredFlowLayout::sizeHint() const {
    return minimumSize();
}

QSize CentredFlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    return size;
}

int CentredFlowLayout::arrange(const QRect& rect, bool apply) const {
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    std::vector<std::vector<QLayoutItem*>> rows(1);
    int rowWidth = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const int w = item->sizeHint().width();
        const int next = rows.back().empty() ? w : rowWidth + hSpacing_ + w;
        if (!rows.back().empty() && next > rect.width()) {
            rows.emplace_back();
            rowWidth = w;
        } else {
            rowWidth = next;
        }
        rows.back().push_back(item);
    }
    int y = rect.y();
    for (const auto& row : rows) {
        if (row.empty()) continue;
        int width = 0, height = 0;
        for (QLayoutItem* item : row) {
            width += item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        width += hSpacing_ * (static_cast<int>(row.size()) - 1);
        int x = rect.x() + (rect.width() - width) / 2;
        if (apply) {
            // Right to left, the first item goes at the row's right end.
            std::vector<QLayoutItem*> ordered(row.begin(), row.end());
            if (rtl) std::reverse(ordered.begin(), ordered.end());
            for (QLayoutItem* item : ordered) {
                const QSize hint = item->sizeHint();
                item->setGeometry(QRect(QPoint(x, y + (height - hint.height()) / 2), hint));
                x += hint.width() + hSpacing_;
            }
        }
        y += height + vSpacing_;
    }
    return y - rect.y() - (y > rect.y() ? vSpacing_ : 0);
}

}  // namespace kv::pos_ui
