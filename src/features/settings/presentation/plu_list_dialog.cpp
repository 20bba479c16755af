/*
 * Shows scale records in a dialog with a search field, three sort heads and a table. The filter
 * owns the full list and works out what is shown; the search field and the heads only change the
 * filter and then call refresh(), which puts the filtered records into the model and updates the
 * arrows, the count and the choice between table and empty text. The model has a single column,
 * and the row delegate paints number, name, unit and price into it, reading the records straight
 * from the model.
 */
#include "features/settings/presentation/plu_list_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/ui/badge.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "core/ui/text_field.h"
#include "features/settings/presentation/settings_pieces.h"

namespace kv {
namespace {

using namespace settings_ui;
using SortKey = PluListFilter::SortKey;

// A column header: blue with an arrow when it is the sort key, grey with a neutral mark otherwise.
class SortHeader : public QAbstractButton {
public:
    SortHeader(const QString& text, bool trailing, QWidget* parent)
        : QAbstractButton(parent), trailing_(trailing) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(32);
    }
    // Only update() is needed: paintEvent() picks colour and arrow from these two flags, and
    // ascending has no effect while current is false.
    void mark(bool current, bool ascending) {
        current_ = current;
        ascending_ = ascending;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = current_ ? color(roles::highlight) : color(roles::onSurfaceMuted);
        const QFont f = ui::sizedFont(font(), 12, QFont::Bold);
        const qreal textWidth = QFontMetricsF(f).horizontalAdvance(text());
        const bool rtl = ui::rightToLeft(this);
        // True when the text goes to the right edge. The price head is trailing: left to right it
        // sits at the right, right to left at the left edge (x = 0); the other heads do the
        // opposite.
        const bool atEnd = trailing_ != rtl;  // the price column sits at the end side
        const qreal total = textWidth + 4 + 14;
        const qreal x = atEnd ? width() - total : 0;
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRectF(rtl ? x + 18 : x, 0, textWidth + 1, height()), Qt::AlignVCenter, text());
        const char* icon = current_ ? (ascending_ ? "arrow_upward" : "arrow_downward") : "unfold_more";
        ui::icon::paint(p, icon, QRectF(rtl ? x : x + textWidth + 4, (height() - 14) / 2.0, 14, 14), ink);
    }

private:
    bool trailing_;
    bool current_ = false;
    bool ascending_ = true;
};

// One record: a blue badge with its number, its name in bold with the unit under it, the price with
// two decimals at the end, and an information mark whose tooltip sums the record up.
class PluRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The record's sum-up (its name as the scale keeps it) as typed.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip) return ui::showItemToolTip(event, view, index, option.rect);
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The cast needs PluEntryModel to be the view's own model: with a proxy model in between,
        // index.model() would be another type and the row could mean another record.
        const auto* model = static_cast<const PluEntryModel*>(index.model());
        const ScalePluEntry& e = model->entries()[static_cast<std::size_t>(index.row())];
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF r = option.rect;
        const bool rtl = option.direction == Qt::RightToLeft;
        p->fillRect(QRectF(r.left(), r.bottom(), r.width(), 1), color(roles::outline));
        // Turns a distance from the start side into a left edge: x = 12 gives r.left() + 12 left
        // to right, and r.right() - 12 - w right to left.
        auto at = [&](qreal x, qreal w) { return rtl ? r.right() - x - w : r.left() + x; };
        // Number badge.
        const QString plu = QString::number(e.plu);
        const QFont badgeFont = ui::sizedFont(option.font, 12, QFont::Bold);
        // Leaves 8 px on each side of the number and does not go below 44: a number 20 px wide
        // gives 44, one 40 px wide gives 56.
        const qreal badgeWidth = std::max<qreal>(44, QFontMetricsF(badgeFont).horizontalAdvance(plu) + 16);
        const QRectF badge(at(12, badgeWidth), r.center().y() - 12, badgeWidth, 24);
        p->setPen(Qt::NoPen);
        p->setBrush(color(roles::highlightContainer));
        p->drawRoundedRect(badge, 6, 6);
        p->setPen(color(roles::highlight));
        p->setFont(badgeFont);
        p->drawText(badge, Qt::AlignCenter, plu);
        // Price and information mark at the end.
        const QFont priceFont = ui::sizedFont(option.font, 13, QFont::DemiBold);
        const QString price = formatMoney(e.price);
        const qreal priceWidth = 90;
        ui::icon::paint(*p, "info_outline",
                        QRectF(rtl ? r.left() + 12 : r.right() - 12 - 18, r.center().y() - 9, 18, 18),
                        color(roles::onSurfaceFaint));
        p->setFont(priceFont);
        p->setPen(color(roles::onSurface));
        // 38 is the 12 px margin, the 18 px mark and 8 px of space, so price and mark do not
        // overlap.
        const QRectF priceBox(rtl ? r.left() + 38 : r.right() - 38 - priceWidth, r.top(), priceWidth,
                              r.height());
        // AlignAbsolute keeps Qt from swapping left and right in a right-to-left layout; rtl has
        // already chosen the side.
        p->drawText(priceBox, Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute,
                    price);
        // Name and unit.
        const qreal nameX = 12 + badgeWidth + 12;
        // What is left between badge and price, less 8 px of space: a row of 600 with a 44 px
        // badge gives 600 - 68 - 38 - 90 - 8 = 396. Longer names are cut with an ellipsis.
        const qreal nameWidth = r.width() - nameX - 38 - priceWidth - 8;
        const QFont nameFont = ui::sizedFont(option.font, 14, QFont::Bold);
        const QFont unitFont = ui::sizedFont(option.font, 11);
        const bool unit = !e.unit.isEmpty();
        // Without a unit h2 is 0, so the name alone is centred in the row instead of the pair.
        const qreal h1 = QFontMetricsF(nameFont).height(), h2 = unit ? QFontMetricsF(unitFont).height() : 0;
        const qreal top = r.center().y() - (h1 + h2) / 2;
        p->setPen(color(roles::onSurface));
        p->setFont(nameFont);
        const int side = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
        p->drawText(QRectF(at(nameX, nameWidth), top, nameWidth, h1), Qt::AlignVCenter | side,
                    QFontMetricsF(nameFont).elidedText(e.name, Qt::ElideRight, nameWidth));
        if (unit) {
            p->setPen(color(roles::onSurfaceMuted));
            p->setFont(unitFont);
            p->drawText(QRectF(at(nameX, nameWidth), top + h1, nameWidth, h2), Qt::AlignVCenter | side,
                        e.unit);
        }
        p->restore();
    }
    // The height repeats the 52 that the dialog's constructor sets as the fixed section size;
    // change both together.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {600, 52}; }
};

}  // namespace

// Swaps the whole list inside a model reset, so the view drops its old indexes and asks for the
// rows again. The swap must stay between the two calls.
void PluEntryModel::setEntries(std::vector<ScalePluEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

// A valid parent is a cell, and cells of a flat table have no children, hence 0.
int PluEntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int PluEntryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant PluEntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ScalePluEntry& e = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return e.name;
        // The three values go into one arg() call, which fills the places in a single pass: a name
        // that itself contains %3 stays as it is. With separate calls the price would land in it.
        case Qt::ToolTipRole:
            //% "PLU %1: %2 @ %3"
            return kv::tr("plu_entry_tooltip").arg(QString::number(e.plu), e.name, formatMoney(e.price));
        default:
            return {};
    }
}

// entries is moved into the filter first, so the body takes the record count from filter_.all()
// and must not read entries. A profile without an address shows an empty one, and one without a
// port shows kDefaultPort.
PluListDialog::PluListDialog(QWidget* host, const ScaleProfile& profile, std::vector<ScalePluEntry> entries)
    : ui::Dialog(host, whiteCardOptions(680)), filter_(std::move(entries)), model_(new PluEntryModel(this)) {
    setObjectName(QStringLiteral("PluListDialog"));
    bodyLayout()->setSpacing(0);

    //% "PLU Import — %1"
    auto* header = new HeaderBand(color(roles::highlightDeep), "download",
                                  kv::tr("plu_import_title").arg(profile.label), this);
    //% "%n records read from scale  %1:%2"
    subtitle_ = ui::textLabel(kv::tr("plu_records_read", static_cast<qint64>(filter_.all().size()))
                                  .arg(profile.address.value_or(QString()),
                                       QString::number(profile.port.value_or(ScaleProfile::kDefaultPort))),
                              12, QFont::Normal, ui::whiteAt(0.7), header);
    header->titles()->addWidget(subtitle_);
    bodyLayout()->addWidget(header);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 14, 20, 8);
    column->setSpacing(8);
    auto* search = new ui::TextField(body);
    search->setObjectName(QStringLiteral("pluSearch"));
    search->setLeadingIcon("search");
    search->setClearButtonEnabled(true);
    search->setPlaceholderText(kv::tr("hint_search_plu"));
    search->setMinimumHeight(40);
    connect(search, &QLineEdit::textChanged, this, [this](const QString& text) {
        filter_.setQuery(text);
        refresh();
    });
    search_ = search;
    column->addWidget(search);

    auto* heads = new QHBoxLayout;
    heads->setContentsMargins(12, 0, 12 + 38, 0);
    heads->setSpacing(12);
    struct Column {
        const char* name;
        QString text;
        SortKey key;
    };
    //% "PLU #"
    const Column columns[] = {{"plu", kv::tr("plu_number_heading"), SortKey::plu},
                              {"name", kv::tr("name"), SortKey::name},
                              {"price", kv::tr("price"), SortKey::price}};
    for (const auto& [name, text, key] : columns) {
        auto* h = new SortHeader(text, key == SortKey::price, body);
        h->setObjectName(QStringLiteral("sort_") + QString::fromLatin1(name));
        const SortKey k = key;
        connect(h, &QAbstractButton::clicked, this, [this, k] {
            filter_.setSort(k);
            refresh();
        });
        // The key's value is the index, which sortHeader() and refresh() rely on; a further key
        // needs a larger headers_ array.
        headers_[static_cast<std::size_t>(key)] = h;
        if (key == SortKey::plu) h->setFixedWidth(70);
        if (key == SortKey::price) h->setFixedWidth(90);
        heads->addWidget(h, key == SortKey::name ? 1 : 0);
    }
    column->addLayout(heads);

    table_ = new QTableView(body);
    table_->setModel(model_);
    // The view does not take ownership of its delegate, so the table is given as its parent.
    table_->setItemDelegate(new PluRowDelegate(table_));
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(52);
    table_->setShowGrid(false);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setMinimumHeight(300);
    column->addWidget(table_, 1);
    //% "No matching records"
    empty_ =
        ui::textLabel(kv::tr("plu_none_matching"), 13, QFont::Normal, color(roles::onSurfaceMuted), body);
    empty_->setAlignment(Qt::AlignCenter);
    // Same minimum height and stretch as the table, so the body does not shrink when refresh()
    // swaps one for the other.
    empty_->setMinimumHeight(300);
    column->addWidget(empty_, 1);
    bodyLayout()->addWidget(body);

    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(20, 8, 20, 18);
    count_ = new ui::Badge({},
                           {.color = color(roles::highlightContainer),
                            .groundOpacity = 1,
                            .borderOpacity = 0,
                            .textOpacity = 1,
                            .textColor = color(roles::highlight),
                            .pixelSize = 12,
                            .capitals = false,
                            .letterSpacing = 0,
                            .radius = 8},
                           footer);
    count_->setObjectName(QStringLiteral("pluCount"));
    footerRow->addWidget(count_);
    footerRow->addStretch(1);
    auto* close = new ui::Button(ui::Button::Variant::Text, kv::tr("close"), {}, footer);
    close->setColors(
        {.ground = Qt::transparent, .ink = color(roles::onSurfaceMuted), .border = Qt::transparent});
    connect(close, &QAbstractButton::clicked, this, &ui::Dialog::reject);
    footerRow->addWidget(close);
    bodyLayout()->addWidget(footer);
    // Needs headers_, table_, empty_ and count_ to be set, so it comes last; it also gives the
    // badge its first text.
    refresh();
}

QAbstractButton* PluListDialog::sortHeader(SortKey key) const {
    return headers_[static_cast<std::size_t>(key)];
}

QString PluListDialog::countText() const {
    return count_->text();
}

QString PluListDialog::emptyText() const {
    // isHidden() reports what refresh() asked for; isVisible() would also be false while the
    // dialog itself is not on screen.
    return empty_->isHidden() ? QString() : empty_->text();
}

QString PluListDialog::subtitleText() const {
    return subtitle_->text();
}

// Changes of query or sort end here. With 120 records and 3 matches the table gets 3 rows and the
// badge reads 3 / 120 entries shown; with no match the table is hidden and the empty text takes
// its place.
void PluListDialog::refresh() {
    model_->setEntries(filter_.shown());
    for (std::size_t i = 0; i < headers_.size(); ++i)
        static_cast<SortHeader*>(headers_[i])
            ->mark(static_cast<std::size_t>(filter_.sortKey()) == i, filter_.ascending());
    const bool none = filter_.shown().empty();
    table_->setVisible(!none);
    empty_->setVisible(none);
    //% "%1 / %n entries shown"
    count_->setText(
        kv::tr("plu_entries_shown", static_cast<qint64>(filter_.all().size())).arg(filter_.shown().size()));
}

}  // namespace kv
