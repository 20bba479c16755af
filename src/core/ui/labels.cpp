/*
 * Shows outside text as typed in labels and tooltips, and icons as labels or tiles. Label texts
 * are cut by boundedText when a label is made, while tooltips go through wrappableText, which cuts
 * the same way and then adds places to wrap. A widget's tooltip is shown by an event filter and an
 * item's by showItemToolTip, and both end in showPlainToolTip.
 */
#include "core/ui/labels.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHelpEvent>
#include <QLayout>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

#include "core/ui/icon.h"
#include "core/ui/painting.h"

namespace kv::ui {
namespace {

// The longest run of characters without a blank that wrappableText leaves without a chance to wrap.
constexpr qsizetype kLongestUnbrokenRun = 24;
constexpr QChar kZeroWidthSpace(0x200B);

// The zero-width space is no blank to isSpace(), so it is tested by itself; text that already has
// such breaks is not given more than it needs.
bool breaksRun(QChar c) {
    return c.isSpace() || c == kZeroWidthSpace;
}

// Shows a widget's tooltip through showPlainToolTip in place of QWidget's own showing.
class PlainToolTipShower : public QObject {
public:
    explicit PlainToolTipShower(QWidget* widget) : QObject(widget) {
        setObjectName(QStringLiteral("plainToolTip"));
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || watched != parent()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->toolTip().isEmpty()) return false;  // the parent's, as QWidget does
        showPlainToolTip(static_cast<QHelpEvent*>(event)->globalPos(), widget->toolTip(), widget);
        // Taking the event keeps QWidget from showing the raw text over this one, with its own
        // guess about markup.
        return true;
    }
};

}  // namespace

QString boundedText(const QString& text, qsizetype limit) {
    if (text.size() <= limit) return text;
    // One place is kept for the ellipsis: with a limit of 5, "abcdefg" becomes "abcd" and the
    // ellipsis.
    qsizetype cut = std::max<qsizetype>(limit - 1, 0);
    // A high surrogate at the end has lost its other half to the cut, so it goes too and the
    // result is one unit shorter.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;
    return text.left(cut) + QChar(0x2026);
}

QString wrappableText(const QString& text, qsizetype limit) {
    const QString bounded = boundedText(text, limit);
    qsizetype run = 0;
    bool needed = false;
    // This pass only looks for a run that is too long, so ordinary text returns without a second
    // string being built.
    for (const QChar c : bounded) {
        run = breaksRun(c) ? 0 : run + 1;
        if (run > kLongestUnbrokenRun) {
            needed = true;
            break;
        }
    }
    if (!needed) return bounded;
    QString wrappable;
    wrappable.reserve(bounded.size() + bounded.size() / kLongestUnbrokenRun + 1);
    run = 0;
    for (const QChar c : bounded) {
        // A run of 60 letters gets a break after the 24th and the 48th. If a low surrogate or
        // combining mark comes next, the break waits for the first unit that is neither.
        if (breaksRun(c)) {
            run = 0;
        } else if (run >= kLongestUnbrokenRun && !c.isLowSurrogate() && !c.isMark()) {
            wrappable += kZeroWidthSpace;  // between two characters, never inside one
            run = 0;
        }
        wrappable += c;
        if (!breaksRun(c)) ++run;
    }
    return wrappable;
}

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : QLabel(boundedText(text), parent) {
    setTextFormat(Qt::PlainText);
}

void setPlainToolTip(QWidget* widget, const QString& text) {
    widget->setToolTip(text);
    // The class has no Q_OBJECT, so the name is what identifies the filter among the children. One
    // filter is enough for repeated calls, as it reads the tooltip when the event comes.
    if (!widget->findChild<PlainToolTipShower*>(QStringLiteral("plainToolTip"), Qt::FindDirectChildrenOnly))
        new PlainToolTipShower(widget);
}

void showPlainToolTip(const QPoint& globalPos, const QString& text, QWidget* widget, const QRect& rect) {
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // As rich text the program wrote: one paragraph of the text escaped, which wraps at its blanks.
    QToolTip::showText(globalPos, Qt::convertFromPlainText(wrappableText(text), Qt::WhiteSpaceNormal), widget,
                       rect, widget ? widget->toolTipDuration() : -1);
}

bool showItemToolTip(QHelpEvent* event, QAbstractItemView* view, const QModelIndex& index,
                     const QRect& itemRect) {
    const QString tip = index.data(Qt::ToolTipRole).toString();
    if (tip.isEmpty()) {
        // Otherwise the tip of the item the pointer came from could stay up over this one.
        QToolTip::hideText();
        return false;
    }
    // The viewport is passed because the tooltip reads the rectangle in the coordinates of the
    // widget it is given.
    showPlainToolTip(event->globalPos(), tip, view->viewport(), itemRect);
    return true;
}

StartLabel::StartLabel(const QString& text, QWidget* parent) : PlainLabel(text, parent) {
    align();
}

void StartLabel::setInk(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void StartLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) align();
    QLabel::changeEvent(event);
}

void StartLabel::align() {
    const Qt::Alignment current = alignment();
    // A centred label has no start side, so a change of direction leaves it alone.
    if (current & Qt::AlignHCenter) return;
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // AlignAbsolute stops Qt from swapping left and right again for right-to-left text; the
    // vertical part is carried over unchanged.
    setAlignment(Qt::AlignAbsolute | side | (current & Qt::AlignVertical_Mask));
}

StartLabel* textLabel(const QString& text, qreal pixelSize, QFont::Weight weight, const QColor& color,
                      QWidget* parent) {
    auto* l = new StartLabel(text, parent);
    l->setFont(sizedFont(l->font(), pixelSize, weight));
    l->setInk(color);
    return l;
}

QLabel* iconLabel(std::string_view icon, int size, const QColor& color, QWidget* parent) {
    auto* l = new PlainLabel(parent);
    l->setFixedSize(size, size);
    l->setPixmap(icon::pixmap(icon, size, color, l->devicePixelRatioF()));
    return l;
}

IconTile::IconTile(int size, qreal radius, QWidget* parent) : PlainLabel(parent), radius_(radius) {
    setFixedSize(size, size);
    setAlignment(Qt::AlignCenter);
}

void IconTile::set(std::string_view icon, int iconSize, const QColor& ink, const QColor& ground) {
    ground_ = ground;
    setPixmap(icon::pixmap(icon, iconSize, ink, devicePixelRatioF(), layoutDirection()));
    update();
}

// The ground is painted first and the icon over it by the base class. The inner block ends this
// painter before QLabel opens its own on the same widget.
void IconTile::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ground_);
        p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }
    PlainLabel::paintEvent(event);
}

void clearLayout(QLayout* layout) {
    // Deleting an item does not delete its widget, so widgets are dealt with separately. They go
    // through deleteLater, which lets one of them be the sender of the signal being handled. A
    // nested layout is its own item, so it is emptied first and then deleted as the item.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

}  // namespace kv::ui
