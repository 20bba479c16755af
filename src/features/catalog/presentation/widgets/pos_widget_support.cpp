/*
 * Builds the small labels and rules of the selling screen and settles how they behave in
 * right-to-left layouts. StartLabel realigns itself when its direction changes, whereas the
 * functions read the parent's font, pixel ratio or direction once, at the call, so a later change
 * there needs another call.
 */
#include "features/catalog/presentation/widgets/pos_widget_support.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "core/ui/surface.h"

namespace kv::pos_ui {

StartLabel::StartLabel(const QString& text, QWidget* parent) : ui::PlainLabel(text, parent) {
    alignToStart();
}

void StartLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) alignToStart();
    ui::PlainLabel::changeEvent(event);
}

void StartLabel::alignToStart() {
    const Qt::Alignment current = alignment();
    // A centred label is left alone. For the others AlignAbsolute stops Qt from mirroring the side
    // a second time in a right-to-left layout, and the vertical part of the alignment is carried
    // over.
    if (current & Qt::AlignHCenter) return;
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment(side | Qt::AlignAbsolute | (current & Qt::AlignVertical_Mask));
}

void alignAmountToEnd(QLineEdit* field) {
    // The direction comes from the parent, because the field itself stays left to right. A field
    // without a parent counts as left to right.
    const bool rtl = field->parentWidget() && field->parentWidget()->layoutDirection() == Qt::RightToLeft;
    field->setAlignment((rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

// The result is two characters longer than `text` ("84.98 DH" goes from 8 to 10), so it is for
// display and not for comparing or parsing.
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
    auto* label = new ui::PlainLabel(parent);
    // The glyph is drawn for the parent's pixel ratio so that it stays sharp on scaled screens;
    // without a parent the ratio is 1.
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

}  // namespace kv::pos_ui
