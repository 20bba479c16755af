/*
 * Shows a combo box as a painted field and addresses its entries by key instead of by index. The
 * key is stored as each item's data, so changing a text or choosing an entry starts with findData,
 * and value() reads the current item's data back. A pick by the user leaves as valueChanged, while
 * setValue and clearOptions block the box's signals as they work.
 */
#include "core/ui/drop_down.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QSignalBlocker>

#include "core/ui/color_roles.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"

namespace kv::ui {

DropDown::DropDown(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("dropDown"));
    setMinimumHeight(44);
    setCursor(Qt::PointingHandCursor);
    // Qt emits activated only for the user's own pick, also when the same entry is picked again,
    // so a listener can be given the key it already has.
    connect(this, &QComboBox::activated, this, [this](int) { Q_EMIT valueChanged(value()); });
}

// The first entry added to an empty box becomes the current one, so value() gives its key from
// then on although no valueChanged was sent.
void DropDown::addOption(const QString& key, const QString& text, std::string_view icon) {
    if (icon.empty()) {
        addItem(text, key);
    } else {
        addItem(icon::qicon(icon, color(roles::onSurfaceMuted), layoutDirection()), text, key);
    }
}

void DropDown::setOptionText(const QString& key, const QString& text) {
    const int i = findData(key);
    if (i >= 0) setItemText(i, text);
}

void DropDown::clearOptions() {
    const QSignalBlocker block(this);
    clear();
}

void DropDown::setValue(const QString& key) {
    const QSignalBlocker block(this);
    // findData gives -1 for an unknown key, and index -1 leaves no entry chosen.
    setCurrentIndex(findData(key));
}

QString DropDown::value() const {
    return currentIndex() < 0 ? QString() : currentData().toString();
}

}  // namespace kv::ui

namespace kv::ui {

QSize DropDown::sizeHint() const {
    const QSize base = QComboBox::sizeHint();
    return {base.width() + 24, std::max(base.height(), 44)};
}

void DropDown::paintEvent(QPaintEvent*) {
    // The field's look (like the kit's text fields): a white rounded box with the current entry at
    // the start side and a chevron at the end side.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The open list takes the keyboard focus, so its visibility counts as focus too and the field
    // keeps its highlight meanwhile.
    const bool focused = hasFocus() || view()->isVisible();
    const qreal border = focused ? 2 : 1;
    p.setPen(QPen(focused ? color(roles::highlight) : color(roles::outlineStrong), border));
    p.setBrush(isEnabled() ? color(roles::surface) : color(roles::surfaceMuted));
    // A stroke is centred on its path: moved in by half its width, it stays inside the widget at
    // both thicknesses.
    p.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 10, 10);
    const bool rtl = rightToLeft(this);
    const int chevron = 20;
    const QRectF arrow(rtl ? 10 : width() - 10 - chevron, (height() - chevron) / 2.0, chevron, chevron);
    icon::paint(p, "expand_more", arrow, color(roles::onSurfaceMuted));
    qreal start = 14;
    const QIcon current = currentIndex() >= 0 ? itemIcon(currentIndex()) : QIcon();
    if (!current.isNull()) {
        const int s = 18;
        const QRect iconBox(rtl ? width() - start - s : start, (height() - s) / 2, s, s);
        current.paint(&p, iconBox);
        start += s + 8;
    }
    // At a width of 200 without an icon: 200 - 14 - 10 - 20 - 8 = 148 for the text; an icon takes
    // 18 + 8 more and leaves 122.
    const qreal room = width() - start - 10 - chevron - 8;
    p.setPen(isEnabled() ? color(roles::onSurface) : color(roles::onSurfaceFaint));
    p.setFont(font());
    const QString text = fontMetrics().elidedText(currentText(), Qt::ElideRight, static_cast<int>(room));
    const QRectF box(rtl ? width() - start - room : start, 0, room, height());
    // AlignAbsolute keeps Qt from mirroring a side that was already picked for the direction.
    drawTextLine(p, box, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), text);
}

}  // namespace kv::ui
