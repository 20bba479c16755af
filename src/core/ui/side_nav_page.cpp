/*
 * Shows a column of entries beside a stack of pages and keeps the two in step. Pages and actions
 * share one list, entries_, with the actions in front. A click on a page's entry goes through
 * showPage(), which updates the current key, the checked entry, the stack and the header; a click
 * on an action only emits its signal. Entries paint themselves from two gliding values, hover and
 * choice. fitNames() sets the column's width from what the entries need and runs again when
 * entries, titles, the font or the scroll range change.
 */
#include "core/ui/side_nav_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/ui/color_roles.h"
#include "core/ui/glide.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "core/ui/scroll_column.h"

namespace kv::ui {
namespace {

// A compact entry: at least this wide, its name drawn this far from either side, in this size.
constexpr int kCompactWidth = 60;
// Holds what paintEvent() places at fixed heights: the icon from 9 to 29 and the name from 33 to
// 51, with 7 left below.
constexpr int kCompactHeight = 58;
constexpr qreal kCompactNameInset = 3;
constexpr qreal kCompactNameSize = 10.5;
// The column's margins around compact entries.
constexpr int kCompactMargin = 8;
// A row entry's name: its size, where it starts (after the icon) and the room after it (the
// chosen mark).
constexpr qreal kRowNameSize = 14;
// 14 before the icon, 20 for the icon, 12 after it: the name starts at 46. paintEvent() repeats
// the 14 and the 20 when it places the icon, so they must change together.
constexpr qreal kRowNameStart = 14 + 20 + 12;
// The chosen mark is 4 wide and ends 8 from the edge, so it uses 12 of these 18 and leaves 6
// between it and the name.
constexpr qreal kRowNameEnd = 18;
// The column's margins around row entries.
constexpr int kRowMargin = 14;

// A flat part of the page (the dark column, the header strip) whose shape runs `spill` past its
// edges (given left to right, mirrored right to left) and is clipped there, so that only the corners
// left inside are rounded like the card around the page. With `rule`, a hairline along its bottom.
class RoundedPart : public QWidget {
public:
    RoundedPart(QColor ground, qreal radius, QMarginsF spill, bool rule, QWidget* parent)
        : QWidget(parent), ground_(ground), radius_(radius), spill_(spill), rule_(rule) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(ground_);
        QMarginsF spill = spill_;
        if (rightToLeft(this))
            spill = QMarginsF(spill_.right(), spill_.top(), spill_.left(), spill_.bottom());
        // A spill of twice the radius carries the rounded corners of that side out of view. With
        // radius 12 and a spill of 24 on the right, the shape's right edge lies 24 outside and its
        // curves begin 12 outside, so the visible right edge is straight.
        p.drawRoundedRect(QRectF(rect()).marginsAdded(spill), radius_, radius_);
        if (rule_) p.fillRect(QRectF(0, height() - 1, width(), 1), color(roles::outline));
    }

private:
    QColor ground_;
    qreal radius_;
    QMarginsF spill_;
    bool rule_;
};

}  // namespace

SideNavPage::NavItem::NavItem(std::string_view icon, NavStyle style, QWidget* parent)
    : QAbstractButton(parent),
      icon_(icon),
      style_(style),
      hover_(new Glide(this, 150)),
      chosen_(new Glide(this, 150)) {
    // Needed for setChecked() to take effect. nextCheckState() is overridden to do nothing, so a
    // click does not toggle the entry: showPage() decides which one is checked, and clicking the
    // chosen entry cannot uncheck it.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    if (style_ == NavStyle::row) {
        setFixedHeight(42);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedSize(kCompactWidth, kCompactHeight);
    }
}

// Asks for the glide's target, which entering and leaving set to 1 and 0, not for its present
// value, so the answer does not wait for the animation.
bool SideNavPage::NavItem::hovered() const {
    return hover_->target() > 0.5;
}

QSize SideNavPage::NavItem::sizeHint() const {
    return style_ == NavStyle::row ? QSize(180, 42) : QSize(width(), kCompactHeight);
}

// Measured in bold whatever the entry's state, so the width needed does not depend on which entry
// is chosen.
qreal SideNavPage::NavItem::labelWidth() const {
    const qreal size = style_ == NavStyle::compact ? kCompactNameSize : kRowNameSize;
    return QFontMetricsF(sizedFont(font(), size, QFont::Bold)).horizontalAdvance(text());
}

// In the compact style a name 70.2 wide needs 76.2 with its insets, rounded up to 77, plus 1: 78.
// A name 40 wide would need 47 and gets the minimum of 60.
int SideNavPage::NavItem::wholeWidth() const {
    // A pixel to spare for the rounding of fractional advances.
    if (style_ == NavStyle::compact)
        return std::max(kCompactWidth, static_cast<int>(std::ceil(labelWidth() + 2 * kCompactNameInset)) + 1);
    // A name 100.4 wide needs 46 + 100.4 + 18 = 164.4, rounded up to 165, plus 1: 166.
    return static_cast<int>(std::ceil(kRowNameStart + labelWidth() + kRowNameEnd)) + 1;
}

// QAbstractButton calls this when the checked state is set, also from code, so setChecked() in
// showPage() is enough to start the glide that paintEvent() reads.
void SideNavPage::NavItem::checkStateSet() {
    chosen_->setTarget(isChecked() ? 1 : 0);
}

void SideNavPage::NavItem::enterEvent(QEnterEvent* event) {
    hover_->setTarget(1);
    QAbstractButton::enterEvent(event);
}

void SideNavPage::NavItem::leaveEvent(QEvent* event) {
    hover_->setTarget(0);
    QAbstractButton::leaveEvent(event);
}

void SideNavPage::NavItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal c = chosen_->value();
    // Hover gives way as the choice glides in: under the pointer, a quarter chosen leaves 0.75 of
    // the hover look and fully chosen leaves none.
    const qreal h = hover_->value() * (1 - c);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool rtl = rightToLeft(this);
    if (style_ == NavStyle::compact) {
        // Chosen: the highlight with white ink; hovered: a lighter dark ground; else grey ink.
        p.setPen(Qt::NoPen);
        p.setBrush(mixColors(whiteAt(0.08 * h), color(roles::highlight), c));
        p.drawRoundedRect(box, 12, 12);
        const QColor ink = mixColors(whiteAt(0.55 + 0.35 * h), QColor(Qt::white), c);
        icon::paint(p, icon_, QRectF((width() - 20) / 2.0, 9, 20, 20), ink, layoutDirection());
        // The weight does not glide like the colours; it switches once the choice is more than
        // half in.
        const QFont f = sizedFont(font(), kCompactNameSize, c > 0.5 ? QFont::Bold : QFont::Medium);
        p.setFont(f);
        p.setPen(ink);
        // Uses the same inset on both sides as wholeWidth() counts: at the minimum width of 60 the
        // name has 54.
        const QRectF textBox(kCompactNameInset, 33, width() - 2 * kCompactNameInset, 18);
        drawTextLine(p, textBox, Qt::AlignCenter,
                     QFontMetricsF(f).elidedText(text(), Qt::ElideRight, textBox.width()));
        return;
    }
    // Chosen and hovered grounds add up: halfway through the choice, under the pointer, c and h
    // are both 0.5, which gives (12.5 + 7.5) / 255.
    const qreal groundAlpha = (25.0 * c + 15.0 * h) / 255;
    p.setPen(c > 0 ? QPen(whiteAt(40.0 / 255 * c), 1) : Qt::NoPen);
    p.setBrush(whiteAt(groundAlpha));
    p.drawRoundedRect(box, 10, 10);
    const QColor ink = whiteAt(0.6 + 0.4 * std::max(c, h));
    const qreal iconX = rtl ? width() - 14 - 20 : 14;
    icon::paint(p, icon_, QRectF(iconX, (height() - 20) / 2.0, 20, 20), ink, layoutDirection());
    const QFont::Weight weight = c > 0.5 ? QFont::Bold : (h > 0.5 ? QFont::Medium : QFont::Normal);
    p.setFont(sizedFont(font(), kRowNameSize, weight));
    p.setPen(ink);
    const qreal textWidth = width() - kRowNameStart - kRowNameEnd;
    // The name's box swaps its two margins right to left, so the wider one stays on the icon's
    // side and the narrower one on the mark's.
    const QRectF textBox =
        rtl ? QRectF(kRowNameEnd, 0, textWidth, height()) : QRectF(kRowNameStart, 0, textWidth, height());
    // The side is already picked from `rtl`; AlignAbsolute keeps Qt from mirroring it a second
    // time.
    drawTextLine(p, textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                 text());
    // The mark fades in with the choice. In an entry 180 wide it spans 168 to 172, or 8 to 12
    // right to left.
    if (c > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(whiteAt(c));
        const qreal dotX = rtl ? 8 : width() - 8 - 4;
        p.drawEllipse(QRectF(dotX, height() / 2.0 - 2, 4, 4));
    }
}

SideNavPage::SideNavPage(const Options& options, QWidget* parent) : QWidget(parent), options_(options) {
    setObjectName(QStringLiteral("sideNavPage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    const bool compact = options_.style == NavStyle::compact;
    const qreal r = options_.cornerRadius;
    // Rounded on its outer corners only.
    sidebar_ = new RoundedPart(options_.sidebar.isValid() ? options_.sidebar : color(roles::navigation), r,
                               QMarginsF(0, 0, 2 * r, 0), false, this);
    sidebar_->setObjectName(QStringLiteral("sideNav"));
    // Only a starting width: fitNames() replaces it as soon as an entry is added.
    sidebar_->setFixedWidth(options_.sidebarWidth);
    auto* side = new QVBoxLayout(sidebar_);
    side->setContentsMargins(compact ? kCompactMargin : kRowMargin, compact ? 12 : 22,
                             compact ? kCompactMargin : kRowMargin, compact ? 12 : 16);
    side->setSpacing(4);
    top_ = new QVBoxLayout;
    top_->setSpacing(4);
    side->addLayout(top_);
    auto* scroll = scroll_ = new QScrollArea(sidebar_);
    scroll->setFrameShape(QFrame::NoFrame);
    slimScrollBars(scroll, whiteAt(0.3), 6);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    items_ = new QVBoxLayout(list);
    items_->setContentsMargins(0, 0, 0, 0);
    items_->setSpacing(compact ? 6 : 4);
    items_->setAlignment(compact ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignTop);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);  // setWidget fills it; the column's ground shows through
    side->addWidget(scroll, 1);
    // The scroll bar, when the entries need one, widens the column rather than covering their names.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fitNames(); });
    bottom_ = new QVBoxLayout;
    bottom_->setSpacing(4);
    side->addLayout(bottom_);
    row->addWidget(sidebar_);

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (options_.contentHeader) {
        // Its top end corner follows the card's.
        header_ = new RoundedPart(color(roles::surface), r, QMarginsF(2 * r, 0, 0, 2 * r), true, content);
        header_->setFixedHeight(60);
        auto* headerRow = new QHBoxLayout(header_);
        headerRow->setContentsMargins(24, 0, 24, 0);
        headerRow->setSpacing(12);
        headerIcon_ = new IconTile(34, 9, header_);
        headerRow->addWidget(headerIcon_);
        headerTitle_ = textLabel({}, 18, QFont::Bold, color(roles::onSurface), header_);
        headerTitle_->setObjectName(QStringLiteral("headerTitle"));
        headerRow->addWidget(headerTitle_, 1);
        column->addWidget(header_);
    }
    stack_ = new QStackedWidget(content);
    column->addWidget(stack_, 1);
    column_ = column;
    row->addWidget(content, 1);
}

// Inserts right before the stack, so parts added one after another appear from top to bottom in
// the order of the calls, all below the header strip.
void SideNavPage::addAboveContent(QWidget* part) {
    part->setParent(stack_->parentWidget());
    column_->insertWidget(column_->indexOf(stack_), part);
}

SideNavPage::NavItem* SideNavPage::addNavAction(const QString& key, std::string_view icon,
                                                const QString& title) {
    auto* item = new NavItem(icon, options_.style, sidebar_);
    item->setObjectName(QStringLiteral("nav_") + key);
    item->setText(title);
    setPlainToolTip(item, title);
    connect(item, &QAbstractButton::clicked, this, [this, key] { Q_EMIT actionTriggered(key); });
    // Actions come before the pages, a thin line under them.
    int at = 0;
    // The actions form the front of entries_, so their number is the place after the last one. The
    // layout holds the entries in the same order, so the index serves both: with one action and
    // three pages, a new action goes in at 1.
    for (const Entry& e : entries_) at += e.page ? 0 : 1;
    items_->insertWidget(at, item, 0,
                         options_.style == NavStyle::compact ? Qt::AlignHCenter : Qt::Alignment());
    // The null page is what marks an entry as an action, here and in setTitle(), keys() and
    // showPage().
    entries_.insert(entries_.begin() + at, Entry{key, std::string(icon), title, item, nullptr});
    fitNames();
    return item;
}

void SideNavPage::addPage(const QString& key, std::string_view icon, const QString& title, QWidget* page) {
    auto* item = new NavItem(icon, options_.style, sidebar_);
    item->setObjectName(QStringLiteral("nav_") + key);
    item->setText(title);
    if (options_.style == NavStyle::compact) setPlainToolTip(item, title);
    connect(item, &QAbstractButton::clicked, this, [this, key] {
        // Choosing the current page again shows it once more but does not emit currentChanged().
        if (key == current_) {
            showPage(key);
            return;
        }
        // Shown before the signal, so that a handler calling current() already gets the new key.
        showPage(key);
        Q_EMIT currentChanged(key);
    });
    items_->addWidget(item, 0, options_.style == NavStyle::compact ? Qt::AlignHCenter : Qt::Alignment());
    page->setParent(stack_);
    stack_->addWidget(page);
    // Appending keeps the pages behind the actions, which addNavAction() counts on.
    entries_.push_back(Entry{key, std::string(icon), title, item, page});
    fitNames();
    // Comes after the entry is stored, since showPage() looks the key up in entries_. The first
    // page appears without a currentChanged().
    if (current_.isEmpty()) showPage(key);
}

void SideNavPage::setTitle(const QString& key, const QString& title) {
    for (Entry& e : entries_) {
        if (e.key != key) continue;
        e.title = title;
        e.item->setText(title);
        // Follows the rule used when entries are added: compact entries and actions have a tool
        // tip, pages in the row style have none.
        if (options_.style == NavStyle::compact || !e.page) setPlainToolTip(e.item, title);
    }
    // The header strip shows the current page's title and is absent when the options turn it off.
    if (key == current_ && headerTitle_) headerTitle_->setText(title);
    fitNames();
}

// Finds the widest entry, then sizes the column around it. Row entries expand with the column, so
// only compact ones are given a width, the same for all.
void SideNavPage::fitNames() {
    const bool compact = options_.style == NavStyle::compact;
    int entryWidth = compact ? kCompactWidth : 0;
    for (const Entry& e : entries_) entryWidth = std::max(entryWidth, e.item->wholeWidth());
    if (compact)
        for (const Entry& e : entries_) e.item->setFixedWidth(entryWidth);
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // The bar counts only while there is something to scroll. Entries have fixed heights, so
    // widening the column for the bar does not change the height they need.
    const int barWidth = bar->maximum() > bar->minimum() ? bar->sizeHint().width() : 0;
    const int margin = compact ? kCompactMargin : kRowMargin;
    // In the row style with 210 asked for and no bar, a widest entry of 200 gives 200 + 28 = 228,
    // while one of 166 gives 194 and the column stays at 210.
    sidebar_->setFixedWidth(std::max(options_.sidebarWidth, entryWidth + 2 * margin + barWidth));
}

void SideNavPage::changeEvent(QEvent* event) {
    // The names are measured with the entries' font, so the widths must be worked out anew.
    if (event->type() == QEvent::FontChange) fitNames();
    QWidget::changeEvent(event);
}

void SideNavPage::setCurrent(const QString& key) {
    showPage(key);
}

QString SideNavPage::current() const {
    return current_;
}

// Null for an unknown key and also for an action, which has an entry but no page.
QWidget* SideNavPage::page(const QString& key) const {
    const Entry* e = entry(key);
    return e ? e->page : nullptr;
}

SideNavPage::NavItem* SideNavPage::navItem(const QString& key) const {
    const Entry* e = entry(key);
    return e ? e->item : nullptr;
}

// Lists pages only, in the order they were added; actions are left out.
QStringList SideNavPage::keys() const {
    QStringList keys;
    for (const Entry& e : entries_) {
        if (e.page) keys << e.key;
    }
    return keys;
}

QString SideNavPage::headerTitle() const {
    return headerTitle_ ? headerTitle_->text() : QString();
}

// Null when nothing matches; with a repeated key the first entry wins. The pointer leads into
// entries_, so adding an entry can invalidate it: use it at once and do not keep it.
const SideNavPage::Entry* SideNavPage::entry(const QString& key) const {
    for (const Entry& e : entries_) {
        if (e.key == key) return &e;
    }
    return nullptr;
}

// The one place where the current page changes. An unknown key or an action's key leaves
// everything as it was.
void SideNavPage::showPage(const QString& key) {
    const Entry* chosen = entry(key);
    if (!chosen || !chosen->page) return;
    current_ = key;
    // Goes over all entries because nothing else unchecks the one chosen before.
    for (const Entry& e : entries_) e.item->setChecked(e.page && e.key == key);
    stack_->setCurrentWidget(chosen->page);
    if (header_) {
        headerIcon_->set(chosen->icon, 20, color(roles::highlight), color(roles::highlightContainer));
        headerTitle_->setText(chosen->title);
    }
}

}  // namespace kv::ui
