#include "core/ui/record_table_view.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/collections/record_table_model.h"
#include "core/collections/status_tone.h"
#include "core/i18n/app_translations.h"
#include "core/ui/cached_product_image.h"
#include "core/ui/color_roles.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "core/ui/status_badge.h"

namespace kv::ui {
namespace {

constexpr int kPadX = 12;
constexpr int kAction = 30, kActionGap = 4, kActionIcon = 16;

CellKind kindOf(const QModelIndex& index) {
    return static_cast<CellKind>(index.data(cellRole::kind).toInt());
}

std::optional<QColor> colorRole(const QModelIndex& index, int role) {
    const QVariant v = index.data(role);
    if (!v.isValid()) return std::nullopt;
    return QColor::fromRgba(v.value<quint32>());
}

QFont monoFont(const QFont& base) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(12);
    f.setStyleStrategy(base.styleStrategy());
    return f;
}

Qt::Alignment sideOf(const QModelIndex& index, Qt::LayoutDirection direction) {
    const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    return QStyle::visualAlignment(direction, align & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute;
}

}  // namespace

// A text line in the cell, elided, from the cell's side. A text that fits with room to spare (its
// width read from the layout kept for it, or measured once) is drawn as it is, without laying it out
// a second time to elide it.
void RecordCellDelegate::drawCellText(QPainter& p, const QRect& box, Qt::Alignment side,
                                      const QString& text) const {
    const int flags = int(side | Qt::AlignVCenter);
    const LaidOut* laid = laidOut(p.font(), text, flags);
    const qreal width = laid ? std::max(laid->width, laid->advance) : advance(p.font(), text);
    if (width <= box.width() - kWidthSlack) {
        if (laid) {
            drawLaidOut(p, QRectF(box), flags, *laid);
        } else {
            drawTextLine(p, QRectF(box), flags, text);
        }
        return;
    }
    const QString fitted = QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, box.width());
    if (const LaidOut* cut = laidOut(p.font(), fitted, flags)) {
        drawLaidOut(p, QRectF(box), flags, *cut);
    } else {
        drawTextLine(p, QRectF(box), flags, fitted);
    }
}

int RecordCellDelegate::fontSlot(const QFont& font) const {
    const auto slot = std::find(advanceFonts_.cbegin(), advanceFonts_.cend(), font);
    if (slot != advanceFonts_.cend()) return static_cast<int>(slot - advanceFonts_.cbegin());
    if (advanceFonts_.size() >= kAdvanceFonts) {
        advanceFonts_.clear();
        advances_.clear();
        laidOut_.clear();
    }
    advanceFonts_.push_back(font);
    return static_cast<int>(advanceFonts_.size()) - 1;
}

qreal RecordCellDelegate::advance(const QFont& font, const QString& text) const {
    const int slot = fontSlot(font);
    if (advances_.size() > kMeasuredAtMost) advances_.clear();
    const std::pair<int, QString> key(slot, text);
    if (const auto known = advances_.constFind(key); known != advances_.cend()) return *known;
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    advances_.insert(key, width);
    return width;
}

// The layout of a left-to-right line of text as QPainter::drawText(rect, flags, text) lays it out
// (one line without a width), kept for its font and text: the rows in sight are painted again and
// again (every new slice of a long list, every hover) with the same texts. None for a text left to
// drawText (right to left, several lines, tabs, spaces at its end, or flags other than a side and a
// height).
const RecordCellDelegate::LaidOut* RecordCellDelegate::laidOut(const QFont& font, const QString& text,
                                                               int flags) const {
    if (text.isEmpty() || text.isRightToLeft() || text.back().isSpace()) return nullptr;
    if (!(flags & Qt::AlignAbsolute) || (flags & (Qt::AlignHCenter | Qt::AlignJustify))) return nullptr;
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c.unicode() == 0x9c)
            return nullptr;
    }
    const int slot = fontSlot(font);
    if (laidOut_.size() > kLaidOutAtMost) laidOut_.clear();
    const std::pair<int, QString> key(slot, text);
    if (const auto known = laidOut_.constFind(key); known != laidOut_.cend()) return &*known;
    LaidOut laid;
    laid.layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    laid.layout->setTextOption(option);
    laid.layout->setCacheEnabled(true);
    laid.layout->beginLayout();
    QTextLine line = laid.layout->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    const bool oneLine = !laid.layout->createLine().isValid();
    laid.layout->endLayout();
    if (!oneLine) return nullptr;
    laid.height = line.ascent() + line.descent();
    laid.width = line.naturalTextWidth();
    laid.advance = line.horizontalAdvance();
    return &*laidOut_.insert(key, std::move(laid));
}

// Draws a kept layout where QPainter::drawText(r, flags, text) draws the text: centred in the rect's
// height, at its start or end side, clipped to the rect when it overflows it.
void RecordCellDelegate::drawLaidOut(QPainter& p, const QRectF& r, int flags, const LaidOut& laid) {
    const bool end = flags & Qt::AlignRight;
    qreal top = 0;
    if (flags & Qt::AlignVCenter) {
        top = (r.height() - laid.height) / 2;
    } else if (flags & Qt::AlignBottom) {
        top = r.height() - laid.height;
    }
    const QRectF bounds(r.x() + (end ? r.width() - laid.width : 0), r.y() + top, laid.width, laid.height);
    const bool clip = !r.contains(bounds);
    if (clip) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    laid.layout->lineAt(0).draw(&p, QPointF(r.x() + (end ? r.width() - laid.advance : 0), r.y() + top));
    if (clip) p.restore();
}

std::optional<QColor> RecordCellDelegate::rowTint(const QModelIndex& index) const {
    if (!painting_) return colorRole(index, cellRole::rowTint);
    if (index.row() != tintRow_ || index.model() != tintModel_) {
        tintRow_ = index.row();
        tintModel_ = index.model();
        tint_ = colorRole(index, cellRole::rowTint);
    }
    return tint_;
}

void RecordCellDelegate::setPainting(bool painting) {
    painting_ = painting;
    tintRow_ = -1;
    tintModel_ = nullptr;
}

RecordCellDelegate::RecordCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent), pictures_(new ProductPictures({}, nullptr, this)) {
    connect(pictures_, &ProductPictures::changed, this, [view = qobject_cast<QAbstractItemView*>(parent)] {
        if (view) view->viewport()->update();
    });
}

QList<QRect> RecordCellDelegate::actionBoxes(const QRect& cell, int count, Qt::LayoutDirection direction) {
    QList<QRect> boxes;
    const int top = cell.top() + (cell.height() - kAction) / 2;
    for (int i = 0; i < count; ++i) {
        const int offset = kPadX + i * (kAction + kActionGap);
        const int x =
            direction == Qt::RightToLeft ? cell.right() + 1 - offset - kAction : cell.left() + offset;
        boxes.push_back(QRect(x, top, kAction, kAction));
    }
    return boxes;
}

QString RecordCellDelegate::actionAt(const QModelIndex& index, const QRect& cell, const QPoint& point,
                                     Qt::LayoutDirection direction) {
    const QVariantList actions = index.data(cellRole::actions).toList();
    const QList<QRect> boxes = actionBoxes(cell, static_cast<int>(actions.size()), direction);
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes[i].contains(point)) return actions[i].toMap().value(QStringLiteral("key")).toString();
    }
    return {};
}

void RecordCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // The row's ground (alternate rows, selection, hover) as the style draws it, without the text:
    // the item's panel, and around the current cell of a focused table the focus frame as well.
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionViewItem ground = option;
        initStyleOption(&ground, index);
        ground.text.clear();
        ground.icon = QIcon();
        style->drawControl(QStyle::CE_ItemViewItem, &ground, painter, widget);
    } else {
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    }
    if (const std::optional<QColor> tint = rowTint(index)) painter->fillRect(option.rect, *tint);

    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const Qt::LayoutDirection direction = option.direction;
    const QRect box = option.rect.adjusted(kPadX, 0, -kPadX, 0);
    const Qt::Alignment side = sideOf(index, direction);
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool empty = index.data(cellRole::empty).toBool();
    const QColor strong = color(roles::onSurface);
    const std::optional<QColor> givenInk = colorRole(index, cellRole::ink);
    const QColor ink = givenInk.value_or(strong);
    const QFont base = option.font;

    // A small tag ("OVERDUE", red unless the column gives its colour) after a text that leaves it
    // room, else nothing; on the line `line` (the whole cell when empty). A status word of the status
    // table reads in the shop's language; any other tag as given.
    const QString tag = index.data(cellRole::badge).toString();
    const QString flag = statusToneOf(tag) == StatusTone::neutral ? tag : statusText(tag);
    auto drawFlag = [&](const QFont& textFont, QRect line = {}) {
        if (line.isEmpty()) line = box;
        if (flag.isEmpty()) return;
        const std::optional<QColor> givenFlagInk = colorRole(index, cellRole::badgeInk);
        const QColor flagInk = givenFlagInk.value_or(color(roles::tones::danger.ink));
        QColor flagGround = flagInk;
        flagGround.setAlphaF(0.14);
        const Badge::Style s = givenFlagInk ? StatusBadge::style(flagInk, flagGround)
                                            : StatusBadge::style(color(roles::tones::danger.ink),
                                                                 color(roles::tones::danger.container));
        const QFont tagFont = sizedFont(base, 9, QFont::Bold);
        const QSizeF size = Badge::measure(flag, s, tagFont);
        const qreal textWidth = QFontMetricsF(textFont).horizontalAdvance(text) + 6;
        if (textWidth + size.width() > line.width()) return;
        const qreal x = direction == Qt::RightToLeft ? line.right() + 1 - textWidth - size.width()
                                                     : line.left() + textWidth;
        Badge::paint(p, QRectF(x, line.center().y() - size.height() / 2 + 0.5, size.width(), size.height()),
                     flag, s, tagFont, direction);
    };

    auto dash = [&] {
        p.setFont(sizedFont(base, 13));
        p.setPen(color(roles::onSurfaceFaint));
        drawCellText(p, box, side, QStringLiteral("—"));
    };

    switch (kindOf(index)) {
        case CellKind::text:
        case CellKind::date:
        case CellKind::number:
            if (empty) {
                dash();
                break;
            }
            p.setFont(sizedFont(base, 13));
            p.setPen(ink);
            drawCellText(p, box, side, text);
            drawFlag(p.font());
            break;
        case CellKind::money:
            if (empty) {
                dash();
                break;
            }
            p.setFont(sizedFont(base, 13, QFont::Bold));
            p.setPen(ink);
            drawCellText(p, box, side, text);
            break;
        case CellKind::mono:
            if (empty) {
                dash();
                break;
            }
            p.setFont(monoFont(base));
            p.setPen(givenInk.value_or(color(roles::onSurfaceMuted)));
            // Codes, amounts and conversions ("/ 1000") read left to right in either language.
            drawCellText(p, box, side, QChar(0x200E) + text + QChar(0x200E));
            drawFlag(p.font());
            break;
        case CellKind::masked:
            p.setFont(sizedFont(base, 13, QFont::DemiBold));
            p.setPen(index.data(cellRole::value).toBool() ? color(roles::onSurfaceBody)
                                                          : color(roles::onSurfaceFaint));
            drawCellText(p, box, side, text);
            break;
        case CellKind::chip: {
            if (empty) {
                dash();
                break;
            }
            const QColor chipInk = givenInk.value_or(color(roles::tones::info.onContainer));
            const QColor chipGround =
                colorRole(index, cellRole::ground).value_or(color(roles::tones::info.container));
            Badge::Style s = StatusBadge::style(chipInk, chipGround);
            const QSizeF size = Badge::measure(text, s, base);
            const qreal w = std::min<qreal>(size.width(), box.width());
            const qreal x = (side & Qt::AlignRight) ? box.right() + 1 - w : box.left();
            Badge::paint(p, QRectF(x, box.center().y() - size.height() / 2 + 0.5, w, size.height()), text, s,
                         base, direction);
            break;
        }
        case CellKind::badge: {
            const roles::ToneColors tone = statusColors(statusToneOf(text));
            const QColor badgeInk = givenInk.value_or(color(tone.ink));
            const QColor badgeGround = colorRole(index, cellRole::ground).value_or(color(tone.container));
            const QString shown = statusText(text);
            if (shown.isEmpty()) break;
            const Badge::Style s = StatusBadge::style(badgeInk, badgeGround);
            const QSizeF size = Badge::measure(shown, s, base);
            const qreal w = std::min<qreal>(size.width(), box.width());
            const qreal x = (side & Qt::AlignRight) ? box.right() + 1 - w : box.left();
            Badge::paint(p, QRectF(x, box.center().y() - size.height() / 2 + 0.5, w, size.height()), shown, s,
                         base, direction);
            break;
        }
        case CellKind::twoLine: {
            QRect textBox = box;
            const QString initial = index.data(cellRole::initial).toString();
            const QVariantMap picture = index.data(cellRole::picture).toMap();
            if (!picture.isEmpty()) {
                const int d = 36;
                const bool rtl = direction == Qt::RightToLeft;
                const QRect square(rtl ? box.right() + 1 - d : box.left(), box.center().y() - d / 2 + 1, d,
                                   d);
                QPainterPath corners;
                corners.addRoundedRect(QRectF(square), 8, 8);
                p.save();
                p.setClipPath(corners, Qt::IntersectClip);
                const QVariant location = picture.value(QStringLiteral("location"));
                pictures_->paint(p, square,
                                 location.isValid() ? std::optional(location.toString()) : std::nullopt,
                                 picture.value(QStringLiteral("icon")).toString().toStdString(),
                                 color(roles::surfaceMuted));
                p.restore();
                textBox = rtl ? box.adjusted(0, 0, -(d + 10), 0) : box.adjusted(d + 10, 0, 0, 0);
            } else if (!index.data(cellRole::initial).isNull()) {
                const int d = 34;
                const bool rtl = direction == Qt::RightToLeft;
                const QRect circle(rtl ? box.right() + 1 - d : box.left(), box.center().y() - d / 2 + 1, d,
                                   d);
                p.setPen(Qt::NoPen);
                p.setBrush(withOpacity(ink == strong ? color(roles::highlight) : ink, 0.15));
                p.drawEllipse(circle);
                p.setPen(ink == strong ? color(roles::highlight) : ink);
                p.setFont(sizedFont(base, 14, QFont::Bold));
                p.drawText(circle, Qt::AlignCenter, initial.isEmpty() ? QStringLiteral("?") : initial);
                textBox = rtl ? box.adjusted(0, 0, -(d + 10), 0) : box.adjusted(d + 10, 0, 0, 0);
            }
            const QString second = index.data(cellRole::secondary).toString();
            const QVariantMap tag = index.data(cellRole::tag).toMap();
            const QFont first = sizedFont(base, 13, QFont::DemiBold);
            const QFont small = sizedFont(base, 11);
            const int h1 = QFontMetrics(first).height(),
                      h2 = second.isEmpty() ? 0 : QFontMetrics(small).height(),
                      h3 = tag.isEmpty() ? 0 : QFontMetrics(small).height();
            const int top = textBox.center().y() - (h1 + h2 + h3) / 2 + 1;
            if (!tag.isEmpty()) {
                const QColor tagInk = QColor::fromRgba(tag.value(QStringLiteral("color")).value<quint32>());
                const int glyph = h3 - 2;
                const bool rtl = direction == Qt::RightToLeft;
                const int y = top + h1 + h2;
                const QRect iconBox(rtl ? textBox.right() + 1 - glyph : textBox.left(), y + 1, glyph, glyph);
                icon::paint(p, tag.value(QStringLiteral("icon")).toString().toStdString(), QRectF(iconBox),
                            tagInk, direction);
                p.setFont(small);
                p.setPen(tagInk);
                const QRect tagText =
                    rtl ? QRect(textBox.left(), y, textBox.width() - glyph - 4, h3)
                        : QRect(textBox.left() + glyph + 4, y, textBox.width() - glyph - 4, h3);
                drawCellText(p, tagText, side, tag.value(QStringLiteral("text")).toString());
            }
            p.setFont(first);
            p.setPen(strong);
            drawCellText(p, QRect(textBox.left(), top, textBox.width(), h1), side,
                         empty ? QStringLiteral("—") : text);
            if (!empty) drawFlag(first, QRect(textBox.left(), top, textBox.width(), h1));
            if (!second.isEmpty()) {
                p.setFont(small);
                p.setPen(color(roles::onSurfaceMuted));
                drawCellText(p, QRect(textBox.left(), top + h1, textBox.width(), h2), side, second);
            }
            break;
        }
        case CellKind::actions: {
            const QVariantList actions = index.data(cellRole::actions).toList();
            const QList<QRect> boxes = actionBoxes(option.rect, static_cast<int>(actions.size()), direction);
            const QPoint mouse = widget ? widget->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
            const bool hoveredRow = option.state & QStyle::State_MouseOver;
            for (int i = 0; i < boxes.size(); ++i) {
                const QVariantMap a = actions[i].toMap();
                const quint32 argb = a.value(QStringLiteral("color")).value<quint32>();
                const QColor c = argb ? QColor::fromRgba(argb) : color(roles::onSurfaceMuted);
                if (hoveredRow && boxes[i].contains(mouse)) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(withOpacity(c, 0.12));
                    p.drawRoundedRect(QRectF(boxes[i]), 8, 8);
                }
                const QRect iconBox(boxes[i].center().x() - kActionIcon / 2 + 1,
                                    boxes[i].center().y() - kActionIcon / 2 + 1, kActionIcon, kActionIcon);
                icon::paint(p, a.value(QStringLiteral("icon")).toString().toStdString(), QRectF(iconBox), c,
                            direction);
            }
            break;
        }
    }
    p.restore();
}

QSize RecordCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const CellKind kind = kindOf(index);
    if (kind == CellKind::actions) {
        const int n = static_cast<int>(index.data(cellRole::actions).toList().size());
        return {2 * kPadX + n * kAction + std::max(0, n - 1) * kActionGap, RecordTableView::kRecordRowHeight};
    }
    const bool measured = kind == CellKind::money || kind == CellKind::mono || kind == CellKind::text ||
                          kind == CellKind::date || kind == CellKind::number || kind == CellKind::chip ||
                          kind == CellKind::badge;
    if (!measured) return QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool empty = index.data(cellRole::empty).toBool();
    if (kind == CellKind::chip && empty) return QStyledItemDelegate::sizeHint(option, index);
    // The word of a badge as it is painted: in the shop's language, which may be longer than the status.
    const QString shown = kind == CellKind::badge            ? statusText(text)
                          : kind == CellKind::chip || !empty ? text
                                                             : QStringLiteral("—");
    // The whole text in the font it is painted in, between the cell's paddings.
    const auto fitting = [](qreal width) {
        return QSize(2 * kPadX + int(std::ceil(width)) + 1, RecordTableView::kRecordRowHeight);
    };
    // A width is measured once for its kind and text (a table asks again for the rows in sight at
    // every scroll and every new list: the same amounts, dates and statuses over and over).
    if (option.font != measuredIn_ || measured_.size() > kMeasuredAtMost) {
        measured_.clear();
        measuredIn_ = option.font;
    }
    const std::pair<int, QString> key(static_cast<int>(kind), shown);
    if (const auto known = measured_.constFind(key); known != measured_.cend()) return fitting(*known);
    const QFont& base = option.font;
    qreal width = 0;
    switch (kind) {
        case CellKind::money:
            width = QFontMetricsF(sizedFont(base, 13, QFont::Bold)).horizontalAdvance(shown);
            break;
        case CellKind::mono:
            width = QFontMetricsF(monoFont(base)).horizontalAdvance(shown);
            break;
        case CellKind::chip:
        case CellKind::badge:
            width = Badge::measure(shown, StatusBadge::style(QColor(), QColor()), base).width();
            break;
        default:
            width = QFontMetricsF(sizedFont(base, 13)).horizontalAdvance(shown);
            break;
    }
    measured_.insert(key, width);
    return fitting(width);
}

void RecordCellDelegate::forgetWidths() {
    measured_.clear();
    advances_.clear();
    laidOut_.clear();
}

bool RecordCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (kindOf(index) != CellKind::actions)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pressed_ = index;
        pressedAction_ = actionAt(index, option.rect, mouse->position().toPoint(), option.direction);
        return !pressedAction_.isEmpty();
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QString key = actionAt(index, option.rect, mouse->position().toPoint(), option.direction);
        const bool same = pressed_ == index && !key.isEmpty() && key == pressedAction_;
        pressed_ = QPersistentModelIndex();
        pressedAction_.clear();
        if (same) {
            Q_EMIT actionTriggered(index, key);
            return true;
        }
        return !key.isEmpty();
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool RecordCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && kindOf(index) == CellKind::actions) {
        const QVariantList actions = index.data(cellRole::actions).toList();
        const QList<QRect> boxes =
            actionBoxes(option.rect, static_cast<int>(actions.size()), option.direction);
        for (int i = 0; i < boxes.size(); ++i) {
            if (!boxes[i].contains(event->pos())) continue;
            const QString key = actions[i].toMap().value(QStringLiteral("tooltip")).toString();
            showPlainToolTip(event->globalPos(), key.isEmpty() ? QString() : kv::tr(key.toStdString()), view,
                             boxes[i]);
            return true;
        }
        QToolTip::hideText();
        return true;
    }
    // A cell's own tooltip (the server's words on a refused write) as typed.
    if (event->type() == QEvent::ToolTip) return showItemToolTip(event, view, index, option.rect);
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

namespace {

// What a table's first paint needs, made ready while the table waits for its first rows (one part
// per turn of the event loop): each font its cells are painted in matched and its common glyphs
// drawn, a badge and an icon drawn, and the painter's helper threads (a large area is filled by
// several) started. The first rows then find them ready instead of doing it all on their first
// paint. Once per process.
void warmPainting(const QPointer<QWidget>& table, std::size_t next = 0) {
    static bool warmed = false;
    if (!table || (next == 0 && warmed)) return;
    warmed = true;
    const QFont base = table->font();
    const std::vector<QFont> fonts = {sizedFont(base, 13), sizedFont(base, 13, QFont::Bold),
                                      monoFont(base),      sizedFont(base, 13, QFont::DemiBold),
                                      sizedFont(base, 11), sizedFont(base, 9, QFont::Bold)};
    QImage canvas(160, 24, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    if (next < fonts.size()) {
        // Every printable ASCII character, the accented letters of the languages the shop writes
        // in, the dash of an empty cell, the ellipsis of a cut text and the spaces and signs of
        // amounts and dates (a character the font lacks has the other fonts looked up once).
        QString glyphs;
        for (char16_t c = u' '; c <= u'~'; ++c) glyphs += QChar(c);
        for (char16_t c = 0xA0; c <= 0xFF; ++c) glyphs += QChar(c);
        glyphs += QStringView(u"\u2013\u2014\u2019\u2026\u202F\u20AC");
        if (table->layoutDirection() == Qt::RightToLeft) {
            for (char16_t c = 0x0621; c <= 0x064A; ++c) glyphs += QChar(c);
            for (char16_t c = 0x0660; c <= 0x0669; ++c) glyphs += QChar(c);
        }
        p.setFont(fonts[next]);
        p.drawText(QPointF(0, 18), glyphs);
    } else {
        Badge::paint(
            p,
            QRectF(QPointF(0, 0),
                   Badge::measure(QStringLiteral("paid"), StatusBadge::style(QColor(), QColor()), base)),
            QStringLiteral("paid"), StatusBadge::style(QColor(), QColor()), base, table->layoutDirection());
        icon::paint(p, "visibility", QRectF(0, 0, 20, 20), QColor(), table->layoutDirection());
        // A tall translucent fill is the one the painter splits among its helper threads (an opaque
        // one it fills alone): tall enough for every one of them.
        QImage area(64, 1024, QImage::Format_ARGB32_Premultiplied);
        QPainter a(&area);
        a.fillRect(area.rect(), QColor(0, 0, 0, 32));
        a.setRenderHint(QPainter::Antialiasing);
        a.setPen(QPen(Qt::gray, 1));
        a.setBrush(Qt::lightGray);
        a.drawRoundedRect(QRectF(area.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        return;
    }
    QTimer::singleShot(0, table, [table, next] { warmPainting(table, next + 1); });
}

}  // namespace

RecordTableView::RecordTableView(QWidget* parent)
    : DataTable(parent), delegate_(new RecordCellDelegate(this)) {
    setObjectName(QStringLiteral("recordTable"));
    setItemDelegate(delegate_);
    setMouseTracking(true);
    setSortingEnabled(false);
    horizontalHeader()->setStretchLastSection(false);
    setRowHeight(kRecordRowHeight);
    // A column's need is read from the rows in sight and a hundred around them, again as the rows
    // scroll, so it costs the same for any number of records.
    horizontalHeader()->setResizeContentsPrecision(100);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { applyColumns(); });
    QTimer::singleShot(0, this, [self = QPointer<QWidget>(this)] { warmPainting(self); });
    connect(delegate_, &RecordCellDelegate::actionTriggered, this,
            [this](const QModelIndex& index, const QString& key) {
                if (proxy_) Q_EMIT actionTriggered(proxy_->mapToSource(index).row(), key);
            });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!proxy_ || !index.isValid()) return;
        if (static_cast<CellKind>(index.data(cellRole::kind).toInt()) == CellKind::actions) return;
        Q_EMIT rowClicked(proxy_->mapToSource(index).row());
    });
}

void RecordTableView::setRecordModel(RecordFilterProxy* proxy) {
    proxy_ = proxy;
    changedOtherwise_ = true;
    forgetNeeds();
    setModel(proxy);
    applyColumns();
    if (proxy_) {
        // What the columns need is read from the rows again once they may have changed.
        for (const auto changed : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::columnsInserted,
                                   &QAbstractItemModel::columnsRemoved})
            connect(proxy_, changed, this, [this] { forgetNeeds(); });
        connect(proxy_, &QAbstractItemModel::rowsMoved, this, [this] { forgetNeeds(); });
        connect(proxy_, &QAbstractItemModel::columnsMoved, this, [this] { forgetNeeds(); });
        connect(proxy_, &QAbstractItemModel::dataChanged, this, [this] { forgetNeeds(); });
        connect(proxy_, &QAbstractItemModel::headerDataChanged, this, [this] { forgetNeeds(); });
        connect(proxy_, &QAbstractItemModel::modelReset, this, [this] {
            forgetNeeds();
            applyColumns();
        });
        connect(proxy_, &QAbstractItemModel::layoutChanged, this, [this] {
            changedOtherwise_ = true;
            forgetNeeds();
            applyColumns();
        });
        connect(proxy_, &QAbstractItemModel::columnsInserted, this, [this] { changedOtherwise_ = true; });
        connect(proxy_, &QAbstractItemModel::columnsRemoved, this, [this] { changedOtherwise_ = true; });
        connect(proxy_, &QAbstractItemModel::rowsMoved, this, [this] { changedOtherwise_ = true; });
    }
}

void RecordTableView::rowsInserted(const QModelIndex& parent, int start, int end) {
    // The rows read for the columns' needs: the first in sight and those after it, as many as the
    // header's precision.
    if (leastTop_ < 0 || start <= leastTop_ + horizontalHeader()->resizeContentsPrecision()) forgetNeeds();
    // Below the rows in sight: the last row shown lies above the first row added, and the rows
    // added are the last ones (nothing after them moves).
    const int lastInSight = rowAt(viewport()->height() - 1);
    const bool below = !parent.isValid() && model() && end == model()->rowCount() - 1 && lastInSight >= 0 &&
                       start > lastInSight;
    if (below) {
        appendedBelow_ = true;
    } else {
        changedOtherwise_ = true;
    }
    DataTable::rowsInserted(parent, start, end);
}

void RecordTableView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    changedOtherwise_ = true;
    DataTable::rowsAboutToBeRemoved(parent, start, end);
}

void RecordTableView::reset() {
    changedOtherwise_ = true;
    DataTable::reset();
}

void RecordTableView::doItemsLayout() {
    if (appendedBelow_ && !changedOtherwise_) {
        // The scroll range grows; the rows in sight, their places and the columns stay as painted.
        appendedBelow_ = false;
        updateGeometries();
        return;
    }
    appendedBelow_ = false;
    changedOtherwise_ = false;
    DataTable::doItemsLayout();
}

void RecordTableView::setRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setMinimumSectionSize(height);
}

void RecordTableView::applyColumns() {
    const auto* source = proxy_ ? dynamic_cast<const RecordTableModelBase*>(proxy_->sourceModel()) : nullptr;
    if (!source) return;
    QHeaderView* header = horizontalHeader();
    const int count = source->columnCount();
    // Amounts, dates, codes, figures, chips and badges are never cut: such a column is at least as
    // wide as its header and the rows in sight need. Names and free texts give way (cut with an
    // ellipsis), down to their header's width: a heading is never cut. What the columns need is
    // read again only when the rows read for it, the headers or the fonts may have changed, not for
    // a new size of the table.
    const int top = std::max(0, rowAt(0));
    if (least_.size() != static_cast<std::size_t>(count) || top != leastTop_) {
        ensurePolished();
        least_.assign(static_cast<std::size_t>(count), 0);
        leastTop_ = top;
        for (int c = 0; c < count; ++c) {
            const auto& info = source->columnInfo(c);
            header->setSectionResizeMode(c, QHeaderView::Fixed);
            const bool whole = info.kind != CellKind::text && info.kind != CellKind::twoLine &&
                               info.kind != CellKind::masked;
            int& need = least_[std::size_t(c)];
            need = whole ? std::max(header->sectionSizeHint(c), sizeHintForColumn(c))
                         : header->sectionSizeHint(c);
            // A name beside its picture or initial keeps room for a few letters.
            if (info.width <= 0) need = std::max(need, info.kind == CellKind::twoLine ? 160 : 80);
        }
    }
    const std::vector<int>& least = least_;
    int fixed = 0, shares = 0;
    for (int c = 0; c < count; ++c) {
        const auto& info = source->columnInfo(c);
        const int need = least[std::size_t(c)];
        if (info.width > 0) {
            fixed += std::max(info.width, need);
        } else {
            shares += std::max(1, info.stretch);
        }
    }
    // The columns without a width share the room left by their stretch; one whose share is less than
    // it needs takes what it needs and the others share what is left (past the room, the table
    // scrolls sideways).
    std::vector<bool> atNeed(static_cast<std::size_t>(count), false);
    int room = std::max(0, viewport()->width() - fixed);
    for (bool again = true; again && shares > 0;) {
        again = false;
        for (int c = 0; c < count; ++c) {
            const auto& info = source->columnInfo(c);
            if (info.width > 0 || atNeed[std::size_t(c)]) continue;
            const int stretch = std::max(1, info.stretch);
            if (least[std::size_t(c)] <= room * stretch / shares) continue;
            atNeed[std::size_t(c)] = true;
            room = std::max(0, room - least[std::size_t(c)]);
            shares -= stretch;
            again = true;
        }
    }
    for (int c = 0; c < count; ++c) {
        const auto& info = source->columnInfo(c);
        const int need = least[std::size_t(c)];
        const int width = info.width > 0 ? std::max(info.width, need)
                          : atNeed[std::size_t(c)]
                              ? need
                              : std::max(need, room * std::max(1, info.stretch) / std::max(1, shares));
        if (columnWidth(c) != width) setColumnWidth(c, width);
    }
}

void RecordTableView::resizeEvent(QResizeEvent* event) {
    DataTable::resizeEvent(event);
    applyColumns();
}

void RecordTableView::forgetNeeds() {
    least_.clear();
    leastTop_ = -1;
}

bool RecordTableView::event(QEvent* event) {
    if (event->type() == QEvent::Polish) forgetNeeds();
    return DataTable::event(event);
}

void RecordTableView::changeEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::LanguageChange ||
        type == QEvent::LayoutDirectionChange)
        forgetNeeds();
    if (event->type() == QEvent::LanguageChange) delegate_->forgetWidths();
    if (event->type() == QEvent::LanguageChange && proxy_) {
        if (auto* source = dynamic_cast<RecordTableModelBase*>(proxy_->sourceModel())) source->retranslate();
    }
    DataTable::changeEvent(event);
}

void RecordTableView::paintEvent(QPaintEvent* event) {
    delegate_->setPainting(true);
    DataTable::paintEvent(event);
    delegate_->setPainting(false);
}

void RecordTableView::mouseMoveEvent(QMouseEvent* event) {
    DataTable::mouseMoveEvent(event);
    // The action under the pointer takes a light ground: repaint the row's action cell.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && static_cast<CellKind>(index.data(cellRole::kind).toInt()) == CellKind::actions)
        viewport()->update(visualRect(index));
}

}  // namespace kv::ui
