/*
 * Shows one purchase order in four tabs and runs the writes asked for from it: approving,
 * receiving a line, paying. The header, the pages and the footer are built by rebuild() from the
 * order held, the busy flag and the hooks, so a change alters those and rebuilds instead of
 * patching widgets. A write goes through send(), which listens for the outcome before giving the
 * event to the machine; the outcome brings the new order, the message and the end of the form that
 * asked. While the figures may be out of date, a listener takes the order from the machine's next
 * complete list and passes its figures to a form still open.
 */
#include "features/purchases/presentation/widgets/purchase_order_detail_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/collections/document_outcome.h"
#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/offline/queued_op.h"
#include "core/ui/action_buttons.h"
#include "core/ui/box_layouts.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/detail_row.h"
#include "core/ui/gradient_band.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/load_area.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/painting.h"
#include "core/ui/spinner.h"
#include "core/ui/status_badge.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "features/purchases/domain/purchase_order_sums.h"
#include "features/purchases/presentation/widgets/purchase_action_dialogs.h"
#include "features/purchases/presentation/widgets/purchase_widgets.h"

namespace kv {
namespace {

using Tone = ui::roles::NoticeTone;
namespace tones = ui::roles::tones;
// The purchase orders' own accent: the orange of the header's band, the due amount and the unit
// lines; its pale grounds are the orange tone's.
constexpr const ui::roles::ToneColors& orange = tones::offline;
constexpr QRgb accent = ui::roles::bands::purchasing.to;

QColor ink(QRgb rgb) {
    return ui::color(rgb);
}

// Dates (and times, with that format) are shown in this terminal's local time.
QString dateText(const std::optional<QDateTime>& at, const QString& format = QStringLiteral("dd/MM/yyyy")) {
    // A date that is missing and one that is invalid both read as a dash, so callers need not
    // check first.
    return at && at->isValid() ? at->toLocalTime().toString(format) : QStringLiteral("—");
}
QString dateTimeText(const std::optional<QDateTime>& at) {
    return dateText(at, QStringLiteral("dd/MM/yyyy HH:mm"));
}

// A label whose width follows its layout's stretch, not its text (the columns of the items table).
QLabel* cell(const QString& text, qreal size, QFont::Weight weight, const QColor& color, Qt::Alignment align,
             QWidget* parent) {
    QLabel* label = ui::textLabel(text, size, weight, color, parent);
    // Ignored drops the text's own width, so rows laid out separately get the same columns from
    // the same stretches. With the text's width counted, a long product name would shift its row
    // against the heading.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

ui::Surface* panel(QWidget* parent, QRgb ground = ui::roles::surface, QRgb border = ui::roles::outline) {
    return new ui::Surface(ink(ground), ink(border), 10, parent);
}

QLabel* sectionTitle(const QString& text, QWidget* parent) {
    return ui::textLabel(text, 13, QFont::Bold, ink(ui::roles::onSurfaceBody), parent);
}

// A chip of a status word: its label in its colour on a pale ground, an icon before it when given.
QWidget* chip(const purchasing::Word& word, std::string_view icon, QWidget* parent) {
    auto* box = new ui::Surface(ink(word.tone.container), ink(word.tone.border), 8, parent);
    QHBoxLayout* row = ui::rowOn(box, {8, 2, 8, 2}, 4);
    if (!icon.empty()) row->addWidget(ui::iconLabel(icon, 13, ink(word.tone.onContainer), box));
    row->addWidget(ui::textLabel(word.label, 11, QFont::Bold, ink(word.tone.onContainer), box));
    // Fixed both ways keeps the chip at the size of its content; a layout with room to spare could
    // otherwise stretch it into a band.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

// A button of one of the order's actions, in its tone, running `act`; `enabled`: offered now.
ui::Button* actionButton(QRgb tone, std::string_view icon, const QString& text, bool outlined, bool enabled,
                         QWidget* parent, std::function<void()> act) {
    ui::Button* button = ui::toneButton(ink(tone), icon, text, outlined, parent);
    button->setEnabled(enabled);
    // The button is also the context of the connection, so `act` is dropped when the button is
    // destroyed.
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(act));
    return button;
}

// A caption over a figure, both centred, added to `column`.
void addFigure(QVBoxLayout* column, const QString& caption, qreal captionSize, const QString& value,
               QRgb color, QWidget* parent) {
    column->addWidget(
        ui::textLabel(caption, captionSize, QFont::Normal, ink(ui::roles::onSurfaceMuted), parent), 0,
        Qt::AlignHCenter);
    column->addWidget(ui::textLabel(value, 18, QFont::Bold, ink(color), parent), 0, Qt::AlignHCenter);
}

// The unit line of an item that is not sold singly: "Box (12×)".
QString unitText(const PurchaseOrderItem& item) {
    return purchasing::unitTypeName(item.unitType) + QStringLiteral(" (") +
           QString::number(purchasing::unitsPerPack(item)) + QStringLiteral("×)");
}

// The order's tab bar: each tab an icon over its label, sharing the width; the chosen tab's icon and
// label and the line under it in the purchase orders' accent, the others grey, over a hairline.
class IconTabBar : public QTabBar {
public:
    explicit IconTabBar(std::vector<std::string_view> icons) : icons_(std::move(icons)) {
        setExpanding(true);
        // The bar paints its own hairline, so the style's base line is switched off.
        setDrawBase(false);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    QSize tabSizeHint(int index) const override {
        // Measured in the heavier weight of the chosen tab, so that choosing a tab does not change
        // its width. The 32 leaves 16 on each side of the centred label: a label 100 wide asks for
        // 132, one 60 wide gets the minimum of 120.
        const QFont f = ui::sizedFont(font(), 13, QFont::DemiBold);
        return {std::max(120, QFontMetrics(f).horizontalAdvance(tabText(index)) + 32), 60};
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Painted first, because the chosen tab's line, three pixels high, reaches down to this
        // same row when the tab fills the bar and has to cover the hairline.
        p.fillRect(QRect(0, height() - 1, width(), 1), ink(ui::roles::outline));
        for (int i = 0; i < count(); ++i) {
            const QRect r = tabRect(i);
            const bool chosen = i == currentIndex();
            const QColor tone = ink(chosen ? accent : ui::roles::onSurfaceMuted);
            // A tab beyond the icons given still gets its label.
            if (i < static_cast<int>(icons_.size()))
                ui::icon::paint(p, icons_[static_cast<std::size_t>(i)],
                                QRectF(r.center().x() - 11, r.top() + 8, 22, 22), tone);
            p.setPen(tone);
            p.setFont(ui::sizedFont(font(), 13, chosen ? QFont::DemiBold : QFont::Medium));
            p.drawText(QRect(r.left(), r.top() + 32, r.width(), 20), Qt::AlignCenter, tabText(i));
            if (chosen) p.fillRect(QRect(r.left() + 12, r.bottom() - 2, r.width() - 24, 3), tone);
        }
    }

private:
    std::vector<std::string_view> icons_;
};

// The order's tabs, over their icon tab bar (which only a tab widget of its own may set).
class IconTabs : public QTabWidget {
public:
    IconTabs(std::vector<std::string_view> icons, QWidget* parent) : QTabWidget(parent) {
        // Has to come before the first page is added, as Qt does not take a new bar once there are
        // tabs.
        setTabBar(new IconTabBar(std::move(icons)));
        setDocumentMode(true);
    }
};

// A page of the tabs: a scrolling column.
QWidget* page(QTabWidget* tabs, const QString& title) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    // The layout is put on the content before the scroll area takes it; a layout added after
    // setWidget() would leave the content unseen.
    ui::columnOn(content, {4, 14, 4, 8}, 10);
    scroll->setWidget(content);
    ui::setGround(scroll->viewport(), ink(ui::roles::surface));
    tabs->addTab(scroll, title);
    // Gives the content, not the scroll area: rebuild() empties and refills the content's layout,
    // while the scroll area and its tab stay, and with them the tab the user has chosen.
    return content;
}

// The outcome's end of a write an action's dialog asked for: the dialog closes, or stays after a
// failure (when it is still there).
std::function<void(bool failed, bool unconfirmed)> endedIn(PurchaseActionDialog& asking) {
    // The form may be gone by the time the outcome comes, so it is held by a guarded pointer. The
    // write then ends without it, and the order's dialog still shows the message.
    return [asking = QPointer<PurchaseActionDialog>(&asking)](bool failed, bool unconfirmed) {
        if (asking) asking->ended(failed, unconfirmed);
    };
}

// Whether the goods received on any line differ between two states of one order.
bool receivedOtherwise(const PurchaseOrder& before, const PurchaseOrder& now) {
    // Lines are compared by position, and this check keeps the index valid in both lists. With 5
    // and 0 received before and 5 and 3 now, the second line gives true.
    if (before.items.size() != now.items.size()) return true;
    for (std::size_t i = 0; i < now.items.size(); ++i) {
        if (before.items[i].receivedQuantity != now.items[i].receivedQuantity) return true;
    }
    return false;
}

}  // namespace

PurchaseOrderDetailDialog::PurchaseOrderDetailDialog(QWidget* host, PurchaseOrder order, Hooks hooks)
    : ui::Dialog(host, Options{.title = {}, .width = 1100, .padding = {20, 20, 20, 16}}),
      order_(std::move(order)),
      hooks_(std::move(hooks)),
      approvalRequestId_(QueuedOp::newRequestId()) {
    setObjectName(QStringLiteral("purchaseOrderDetail"));
    QVBoxLayout* body = bodyLayout();
    body->setSpacing(12);

    header_ = new ui::GradientBand(ui::roles::bands::purchasing, 12, this);
    // Only the empty layout is made here. rebuild() fills it and, at each later change, clears and
    // fills it again; the pages and the footer work the same way.
    new QHBoxLayout(header_);
    body->addWidget(header_);
    outOfDate_ = ui::MarkLine::outOfDate(kv::tr("figures_may_be_out_of_date"), this);
    body->addWidget(outOfDate_);

    tabs_ = new IconTabs({"info", "inventory_2", "payments", "schedule"}, this);
    tabs_->setObjectName(QStringLiteral("purchaseOrderTabs"));
    // The order has to match the page indexes used by the builders and by the footer's receive
    // button, and the icons given just above.
    pages_ = {page(tabs_, kv::tr("po_tab_details")), page(tabs_, kv::tr("po_tab_receive")),
              page(tabs_, kv::tr("po_tab_payments")), page(tabs_, kv::tr("po_tab_history"))};
    // The tabs fill what the window leaves under the header and above the footer.
    const int windowHeight = host && host->window() ? host->window()->height() : 768;
    // The fixed parts add up to 252: a window 768 high, also assumed when there is no host window,
    // leaves 516 for the tabs. A window of 500 would leave 248 and gets 260, one of 900 would
    // leave 648 and gets 560.
    tabs_->setFixedHeight(std::clamp(windowHeight - 48 - 40 - 76 - 64 - 24, 260, 560));
    body->addWidget(tabs_);

    footer_ = new QWidget(this);
    ui::rowOn(footer_, {}, 10);
    body->addWidget(footer_);

    // A child of the card that is in no layout, so that it can lie over all of the content;
    // setBusy() gives it its size.
    busyLayer_ = new QWidget(card());
    ui::setGround(busyLayer_, QColor::fromRgba(ui::roles::scrim));
    auto* busyColumn = new QVBoxLayout(busyLayer_);
    busyColumn->addWidget(new ui::Spinner(36, ink(ui::roles::surface), 3, busyLayer_), 0, Qt::AlignCenter);
    busyLayer_->hide();

    // Comes after the band, the pages and the footer, since it reads the layouts of all three.
    rebuild();
    // Opened from a list that may be out of date, it says so until a read succeeds.
    if (hooks_.machine && hooks_.machine->mayBeOutOfDate()) {
        showMayBeOutOfDate(true);
        followTheListReadAgain();
    }
}

PurchaseOrderDetailDialog* PurchaseOrderDetailDialog::open(QWidget* host, PurchaseOrder order, Hooks hooks) {
    auto* dialog = new PurchaseOrderDetailDialog(host, std::move(order), std::move(hooks));
    // Qualified, because this class's own open() hides the inherited one.
    dialog->ui::Dialog::open();
    return dialog;
}

ui::Button* PurchaseOrderDetailDialog::receiveButton(int index) const {
    return purchasing::itemAt(receiveButtons_, index);
}

QString PurchaseOrderDetailDialog::dueText() const {
    return dueText_;
}

void PurchaseOrderDetailDialog::rebuild() {
    ui::clearLayout(header_->layout());
    for (QWidget* p : pages_) ui::clearLayout(p->layout());
    ui::clearLayout(footer_->layout());
    // These buttons belonged to the layouts just cleared, so the old pointers are dropped before
    // the builders run. A builder sets only the buttons that the order allows now and leaves the
    // others null.
    receiveButtons_.clear();
    approve_ = receiveItems_ = pay_ = print_ = tabPay_ = nullptr;
    buildHeader();
    // The casts rest on how the layouts were made: page() puts a column on each page, and the
    // constructor puts a row on the footer. A layout of another kind there would break them
    // without a compile error.
    buildDetails(static_cast<QVBoxLayout*>(pages_[details]->layout()));
    buildReceiving(static_cast<QVBoxLayout*>(pages_[receiving]->layout()));
    buildPayments(static_cast<QVBoxLayout*>(pages_[payments]->layout()));
    buildHistory(static_cast<QVBoxLayout*>(pages_[history]->layout()));
    buildFooter(static_cast<QHBoxLayout*>(footer_->layout()));
}

void PurchaseOrderDetailDialog::buildHeader() {
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* number = ui::textLabel(kv::tr("po_number_prefix") + order_.orderNumber, 20, QFont::Bold,
                                 ink(ui::roles::surface), header_);
    number->setObjectName(QStringLiteral("poNumber"));
    line->addWidget(number);
    line->addWidget(chip(purchasing::statusWord(order_.status), {}, header_));
    line->addWidget(chip(purchasing::paymentWord(order_.paymentStatus), "payments", header_));
    line->addStretch(1);
    // A supplier name that is empty is treated like one that is missing. The close handler reads
    // changed_ when it is clicked, not when the header is built.
    purchasing::fillHeader(header_, line,
                           order_.supplierName && !order_.supplierName->isEmpty()
                               ? *order_.supplierName
                               : kv::tr("po_unknown_supplier"),
                           [this] { done(changed_ ? Accepted : Rejected); });
}

void PurchaseOrderDetailDialog::buildDetails(QVBoxLayout* column) {
    QWidget* at = pages_[details];
    // Two cards: the order and the supplier.
    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    // Both cards have the same stretch and so share the width evenly. The stretch under the rows
    // keeps them at the top when the other card has more.
    auto infoCard = [&](const QString& title, const std::vector<std::pair<QString, QString>>& rows) {
        auto* box = panel(at);
        QVBoxLayout* boxColumn = ui::columnOn(box, {14, 10, 14, 10}, 2);
        boxColumn->addWidget(sectionTitle(title, box));
        for (const auto& [label, value] : rows) boxColumn->addWidget(new ui::DetailRow(label, value, box));
        boxColumn->addStretch(1);
        cards->addWidget(box, 1);
    };
    std::vector<std::pair<QString, QString>> orderRows{
        {kv::tr("field_order_date"), dateText(order_.orderDate)}};
    // The expected and the received date get a row only when the order has them; the order date
    // keeps its row in either case.
    if (order_.expectedDeliveryDate)
        orderRows.emplace_back(kv::tr("field_expected_delivery"), dateText(order_.expectedDeliveryDate));
    if (order_.receivedDate)
        orderRows.emplace_back(kv::tr("po_received_date"), dateText(order_.receivedDate));
    orderRows.emplace_back(kv::tr("po_status_label"), purchasing::statusWord(order_.status).label);
    infoCard(kv::tr("po_order_information"), orderRows);
    std::vector<std::pair<QString, QString>> supplierRows{
        //% "N/A"
        {kv::tr("po_name"), order_.supplierName.value_or(kv::tr("value_not_available"))},
        {kv::tr("po_payment_status"), purchasing::paymentWord(order_.paymentStatus).label}};
    // A cost of zero gets no row, here and again among the totals.
    if (order_.shippingCost > Money())
        supplierRows.emplace_back(kv::tr("po_shipping_cost"), money(order_.shippingCost));
    infoCard(kv::tr("po_supplier"), supplierRows);
    column->addLayout(cards);

    // The items table.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(sectionTitle(kv::tr("po_order_items"), at));
    auto* count = new ui::PillLabel(ink(orange.container), ink(orange.onContainer), 8, at);
    count->setText(QStringLiteral("(%1)").arg(order_.items.size()));
    count->setContentsMargins(8, 2, 8, 2);
    titleRow->addWidget(count);
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    auto* table = panel(at);
    QVBoxLayout* tableColumn = ui::columnOn(table, {1, 1, 1, 1}, 0);
    // Shared by the heading and the item rows, which is what keeps the columns in line. addRow()
    // takes the stretch by the cell's index, so a row must not have more cells than there are
    // entries here.
    const int stretches[] = {4, 1, 1, 2, 2};
    const Qt::Alignment aligns[] = {Qt::AlignLeading, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignTrailing,
                                    Qt::AlignTrailing};
    auto addRow = [&](QRgb ground, const std::vector<QWidget*>& cells) {
        auto* band = new ui::Surface(ink(ground), ink(ground), 0, table);
        QHBoxLayout* line = ui::rowOn(band, {12, 8, 12, 8}, 8);
        for (std::size_t i = 0; i < cells.size(); ++i) line->addWidget(cells[i], stretches[i]);
        tableColumn->addWidget(band);
    };
    {
        const QColor grey = ink(ui::roles::onSurfaceMuted);
        // The keys are only marked for translation here; kv::tr() looks them up in the loop below,
        // each time the page is built.
        const char* const heads[] = {KV_TR_NOOP("po_col_product"), KV_TR_NOOP("po_col_ordered"),
                                     KV_TR_NOOP("po_col_received"), KV_TR_NOOP("po_col_cost_ht"),
                                     KV_TR_NOOP("po_col_total_ttc")};
        std::vector<QWidget*> cells;
        for (std::size_t i = 0; i < 5; ++i)
            cells.push_back(cell(kv::tr(heads[i]), 11, QFont::Bold, grey, aligns[i], table));
        addRow(ui::roles::surfaceSunken, cells);
    }
    for (std::size_t i = 0; i < order_.items.size(); ++i) {
        const PurchaseOrderItem& item = order_.items[i];
        auto* name = new QWidget(table);
        // As in cell(), the width must come from the column's stretch and not from the longest
        // label inside.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QVBoxLayout* nameColumn = ui::columnOn(name, {}, 1);
        nameColumn->addWidget(
            cell(item.productName, 13, QFont::DemiBold, ink(ui::roles::onSurface), Qt::AlignLeading, name));
        if (!item.sku.isEmpty())
            nameColumn->addWidget(
                cell(item.sku, 11, QFont::Normal, ink(ui::roles::onSurfaceMuted), Qt::AlignLeading, name));
        if (item.unitType != QLatin1String("single"))
            nameColumn->addWidget(
                cell(unitText(item), 11, QFont::DemiBold, ink(accent), Qt::AlignLeading, name));
        // At or above the ordered quantity counts as complete: of 10 ordered, 10 or 12 received
        // take the success colour, 4 takes the warning colour and 0 the faint one.
        const QRgb receivedInk = item.receivedQuantity >= item.orderedQuantity ? tones::success.ink
                                 : item.receivedQuantity > 0                   ? tones::warning.ink
                                                                               : ui::roles::onSurfaceFaint;
        addRow(i % 2 == 0 ? ui::roles::surface : ui::roles::surfaceMuted,
               std::vector<QWidget*>{
                   name,
                   cell(purchasing::shownQuantity(item.orderedQuantity), 13, QFont::Normal,
                        ink(ui::roles::onSurface), aligns[1], table),
                   cell(purchasing::shownQuantity(item.receivedQuantity), 13, QFont::Bold, ink(receivedInk),
                        aligns[2], table),
                   cell(money(item.unitCost), 13, QFont::Normal, ink(ui::roles::onSurfaceBody), aligns[3],
                        table),
                   cell(money(item.total), 13, QFont::Bold, ink(ui::roles::onSurface), aligns[4], table)});
    }
    column->addWidget(table);

    // The totals, at the end side under the table.
    auto* totals = panel(at, ui::roles::surfaceMuted);
    totals->setFixedWidth(360);
    QVBoxLayout* totalsColumn = ui::columnOn(totals, {14, 10, 14, 10}, 0);
    auto line = [&](const QString& label, const QString& value, QColor color = {}, bool strong = false) {
        ui::DetailRow::Style style;
        // The strong form is for the two sums the reader looks for, the total and what is due.
        if (strong) {
            style.labelSize = style.valueSize = 16;
            style.labelWeight = style.valueWeight = QFont::Bold;
            style.labelColor = ink(ui::roles::onSurface);
        }
        style.valueColor = color;
        totalsColumn->addWidget(new ui::DetailRow(label, value, style, totals));
    };
    auto rule = [&] {
        auto* hair = new ui::Surface(ink(ui::roles::outline), ink(ui::roles::outline), 0, totals);
        hair->setFixedHeight(1);
        totalsColumn->addSpacing(4);
        totalsColumn->addWidget(hair);
        totalsColumn->addSpacing(4);
    };
    line(kv::tr("doc_subtotal_ht"), money(order_.subtotal));
    line(kv::tr("doc_tva"), money(order_.taxAmount));
    if (order_.shippingCost > Money()) line(kv::tr("po_shipping"), money(order_.shippingCost));
    // The discount is held as a positive amount, so the minus sign is added to the text; without a
    // discount the line is left out.
    if (order_.discountAmount > Money())
        line(kv::tr("po_discount"), QStringLiteral("-") + money(order_.discountAmount),
             ink(tones::success.ink));
    rule();
    line(kv::tr("po_total_ttc"), money(order_.total), {}, true);
    line(kv::tr("po_paid"), money(order_.paidAmount), ink(tones::success.ink));
    rule();
    // Anything still owed takes the accent; a due amount of zero or below takes the success
    // colour.
    line(kv::tr("po_due"), money(order_.dueAmount),
         ink(order_.dueAmount > Money() ? accent : tones::success.ink), true);
    auto* totalsRow = new QHBoxLayout;
    totalsRow->addStretch(1);
    totalsRow->addWidget(totals);
    column->addLayout(totalsRow);

    if (order_.notes && !order_.notes->isEmpty()) {
        column->addWidget(sectionTitle(kv::tr("po_notes"), at));
        auto* box = panel(at, ui::roles::surfaceMuted);
        QVBoxLayout* boxColumn = ui::columnOn(box, {12, 10, 12, 10});
        auto* text = ui::textLabel(*order_.notes, 13, QFont::Normal, ink(ui::roles::onSurfaceBody), box);
        // Without wrapping, a long note would ask for its full width on one line and widen the
        // page.
        text->setWordWrap(true);
        boxColumn->addWidget(text);
        column->addWidget(box);
    }
    column->addStretch(1);
}

void PurchaseOrderDetailDialog::buildReceiving(QVBoxLayout* column) {
    QWidget* at = pages_[receiving];
    // This status outranks the lines' own figures: each line is then shown as full, with its
    // ordered quantity as received and 0 pending, even where its received quantity says less.
    const bool allReceived = order_.status == QLatin1String("received");
    {
        const auto& tone = allReceived ? tones::success : tones::info;
        auto* banner =
            panel(at, allReceived ? ui::roles::successPale : ui::roles::highlightPale, tone.border);
        QHBoxLayout* row = ui::rowOn(banner, {14, 10, 14, 10}, 10);
        row->addWidget(ui::iconLabel(allReceived ? "check_circle" : "info", 20, ink(tone.ink), banner));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(ui::textLabel(allReceived ? kv::tr("po_all_received") : kv::tr("po_receive_hint"),
                                       13, QFont::DemiBold, ink(tone.onContainer), banner));
        if (allReceived && order_.receivedDate)
            texts->addWidget(
                ui::textLabel(kv::tr("po_received_on") + QLatin1Char(' ') + dateText(order_.receivedDate), 12,
                              QFont::Normal, ink(tone.onContainer), banner));
        row->addLayout(texts, 1);
        column->addWidget(banner);
    }
    // Receiving follows the order's status: only an approved or partly received order takes goods.
    const bool receivable = order_.canReceive();
    for (std::size_t i = 0; i < order_.items.size(); ++i) {
        const PurchaseOrderItem& item = order_.items[i];
        const bool full = allReceived || item.receivedQuantity >= item.orderedQuantity;
        auto* box = panel(at);
        QHBoxLayout* row = ui::rowOn(box, {14, 10, 14, 10}, 12);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        names->addWidget(ui::textLabel(item.productName, 14, QFont::Bold, ink(ui::roles::onSurface), box));
        names->addWidget(ui::textLabel(kv::tr("po_sku") + item.sku, 12, QFont::Normal,
                                       ink(ui::roles::onSurfaceMuted), box));
        // The pack size is passed as the count, which fills %n and selects the plural form; the
        // unit's name fills %1.
        if (item.unitType != QLatin1String("single"))
            //% "%1 · %n units"
            names->addWidget(
                ui::textLabel(kv::tr("po_pack_units", static_cast<qint64>(purchasing::unitsPerPack(item)))
                                  .arg(purchasing::unitTypeName(item.unitType)),
                              12, QFont::DemiBold, ink(accent), box));
        auto* pillRow = new QHBoxLayout;
        // Full is tested first, because a full line can have goods received too and would
        // otherwise be called partial.
        pillRow->addWidget(chip(full ? purchasing::Word{kv::tr("po_fully_received"), tones::success}
                                : item.receivedQuantity > 0
                                    ? purchasing::Word{kv::tr("po_partial"), tones::warning}
                                    : purchasing::Word{kv::tr("po_not_received"), tones::neutral},
                                {}, box));
        pillRow->addStretch(1);
        names->addLayout(pillRow);
        row->addLayout(names, 1);
        auto quantityBox = [&](const QString& captionText, const QString& value, QRgb color) {
            auto* cellBox = panel(box, ui::roles::surfaceMuted);
            // One width for the three boxes keeps them in line from one item to the next, whatever
            // the figures.
            cellBox->setFixedWidth(104);
            addFigure(ui::columnOn(cellBox, {8, 6, 8, 6}, 0), captionText, 11, value, color, cellBox);
            row->addWidget(cellBox);
        };
        quantityBox(kv::tr("po_ordered"), purchasing::shownQuantity(item.orderedQuantity),
                    ui::roles::onSurface);
        quantityBox(kv::tr("po_received"),
                    purchasing::shownQuantity(allReceived ? item.orderedQuantity : item.receivedQuantity),
                    tones::success.ink);
        quantityBox(kv::tr("po_pending"),
                    allReceived ? QStringLiteral("0")
                                : purchasing::shownQuantity(item.orderedQuantity - item.receivedQuantity),
                    full ? tones::success.ink : tones::warning.ink);
        ui::Button* button = nullptr;
        if (!full && receivable) {
            // The handler keeps the line's index, not the line: receive() reads the order at the
            // click. The index stays right because the buttons are built again whenever the order
            // is replaced.
            button = actionButton(tones::info.ink, "add", kv::tr("receive_po"), false, !busy_, box,
                                  [this, index = static_cast<int>(i)] { receive(index); });
            row->addWidget(button);
        } else {
            // Takes the place of the missing button, so the quantity boxes stay in roughly the
            // same column on lines with and without one.
            row->addSpacing(110);
        }
        // Added for each line, null included, so that a place in this list is the line's place in
        // the order. Skipping the nulls would make receiveButton() answer for the wrong line.
        receiveButtons_.push_back(button);
        column->addWidget(box);
    }
    column->addStretch(1);
}

void PurchaseOrderDetailDialog::buildPayments(QVBoxLayout* column) {
    QWidget* at = pages_[payments];
    auto* heading = new QHBoxLayout;
    heading->addWidget(
        ui::textLabel(kv::tr("po_payment_history"), 15, QFont::Bold, ink(ui::roles::onSurface), at));
    heading->addStretch(1);
    // A second way to the footer's payment: both buttons depend on the same conditions and call
    // pay().
    if (order_.canAddPayment()) {
        tabPay_ = actionButton(tones::success.ink, "add", kv::tr("add_payment_po"), false, !busy_, at,
                               [this] { pay(); });
        heading->addWidget(tabPay_);
    }
    column->addLayout(heading);

    if (order_.payments.empty()) {
        // Together with the stretch after the list, this centres the empty message in the height.
        // With payments there is only the lower stretch, which keeps them at the top.
        column->addStretch(1);
        column->addWidget(ui::iconLabel("payments", 56, ink(ui::roles::onSurfaceDisabled), at), 0,
                          Qt::AlignHCenter);
        column->addWidget(
            ui::textLabel(kv::tr("po_no_payments"), 15, QFont::DemiBold, ink(ui::roles::onSurfaceMuted), at),
            0, Qt::AlignHCenter);
        column->addWidget(ui::textLabel(kv::tr("po_no_payments_hint"), 13, QFont::Normal,
                                        ink(ui::roles::onSurfaceFaint), at),
                          0, Qt::AlignHCenter);
    }
    for (const PurchasePayment& p : order_.payments) {
        auto* box = panel(at);
        QHBoxLayout* row = ui::rowOn(box, {12, 8, 14, 8}, 12);
        auto* tile = new ui::IconTile(36, 18, box);
        tile->set("payments", 18, ink(tones::success.ink), ink(tones::success.container));
        row->addWidget(tile);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(ui::textLabel(dateTimeText(p.paymentDate), 11, QFont::Normal,
                                       ink(ui::roles::onSurfaceMuted), box));
        texts->addWidget(ui::textLabel(purchasing::methodLabel(p.paymentMethod), 14, QFont::Bold,
                                       ink(ui::roles::onSurface), box));
        if (p.reference)
            texts->addWidget(ui::textLabel(kv::tr("po_ref") + *p.reference, 12, QFont::Normal,
                                           ink(ui::roles::onSurfaceMuted), box));
        row->addLayout(texts, 1);
        row->addWidget(ui::textLabel(money(p.amount), 15, QFont::Bold, ink(tones::success.ink), box));
        column->addWidget(box);
    }
    column->addStretch(1);

    // Added after the stretch, which pushes the summary to the foot of the page when the payments
    // leave room.
    auto* summary = panel(at, ui::roles::surfaceMuted);
    QHBoxLayout* figures = ui::rowOn(summary, {14, 10, 14, 10});
    auto figure = [&](const QString& captionText, Money amount, QRgb color) {
        auto* f = new QVBoxLayout;
        f->setSpacing(2);
        addFigure(f, captionText, 12, money(amount), color, summary);
        figures->addLayout(f, 1);
    };
    figure(kv::tr("po_total"), order_.total, tones::info.ink);
    figure(kv::tr("po_paid"), order_.paidAmount, tones::success.ink);
    figure(kv::tr("po_due_short"), order_.dueAmount,
           order_.dueAmount > Money() ? accent : tones::success.ink);
    column->addWidget(summary);
}

void PurchaseOrderDetailDialog::buildHistory(QVBoxLayout* column) {
    QWidget* at = pages_[history];
    // The entries come in a fixed order and are not sorted by date. Approval and receipt appear
    // only once they have a date, while the creation is listed in any case.
    auto event = [&](std::string_view icon, QRgb tone, QRgb ground, const QString& title,
                     const std::optional<QDateTime>& when) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* tile = new ui::IconTile(40, 20, at);
        tile->set(icon, 20, ink(tone), ink(ground));
        row->addWidget(tile);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(ui::textLabel(title, 14, QFont::Bold, ink(ui::roles::onSurface), at));
        texts->addWidget(
            ui::textLabel(dateTimeText(when), 12, QFont::Normal, ink(ui::roles::onSurfaceMuted), at));
        row->addLayout(texts, 1);
        column->addLayout(row);
    };
    event("add_circle", tones::info.ink, tones::info.container, kv::tr("po_created_at"), order_.createdAt);
    if (order_.approvedAt)
        event("check_circle", tones::success.ink, tones::success.container, kv::tr("po_approved_at"),
              order_.approvedAt);
    if (order_.receivedDate)
        event("inventory_2", accent, orange.container, kv::tr("po_received"), order_.receivedDate);
    column->addStretch(1);
}

void PurchaseOrderDetailDialog::buildFooter(QHBoxLayout* row) {
    // Receiving only shows its tab, so it stays offered while a write is on its way.
    if (order_.canApprove())
        approve_ = actionButton(tones::success.ink, "check", kv::tr("approve_po"), true, !busy_, footer_,
                                [this] { approve(); });
    if (order_.canReceive())
        receiveItems_ = actionButton(tones::info.ink, "inventory_2", kv::tr("po_receive_items"), false, true,
                                     footer_, [this] { tabs_->setCurrentIndex(receiving); });
    if (order_.canAddPayment())
        pay_ = actionButton(tones::success.ink, "payments", kv::tr("add_payment_po"), false, !busy_, footer_,
                            [this] { pay(); });
    if (hooks_.print)
        print_ =
            actionButton(accent, "print", kv::tr("print_label"), true, !busy_, footer_, [this] { print(); });
    // rebuild() set these pointers to null before the builders ran, so only the buttons made just
    // now are added, from left to right in this order where the layout runs that way.
    for (ui::Button* button : {approve_, receiveItems_, pay_, print_})
        if (button) row->addWidget(button);
    row->addStretch(1);
    const bool owing = order_.dueAmount > Money();
    const auto& tone = owing ? tones::warning : tones::success;
    // Kept for dueText() as the plain sentence; the amount in the pill's own text goes through
    // amountInText() with the layout direction.
    dueText_ = kv::tr("po_due_short") + QStringLiteral(": ") + money(order_.dueAmount);
    auto* due =
        new ui::PillLabel(ink(tone.container), ink(owing ? accent : tones::success.onContainer), 8, footer_);
    due->setObjectName(QStringLiteral("poDue"));
    due->setText(kv::tr("po_due_short") + QStringLiteral(": ") +
                 purchasing::amountInText(money(order_.dueAmount), QGuiApplication::layoutDirection()));
    due->setContentsMargins(12, 6, 12, 6);
    QFont f = due->font();
    f.setBold(true);
    due->setFont(f);
    row->addWidget(due);
    auto* close = new ui::Button(ui::Button::Variant::Text, kv::tr("close"));
    close->setParent(footer_);
    connect(close, &QAbstractButton::clicked, this, [this] { done(changed_ ? Accepted : Rejected); });
    row->addWidget(close);
}

void PurchaseOrderDetailDialog::setBusy(bool busy) {
    // The buttons read this flag only while they are being built, so each change of it has to be
    // followed by rebuild(), as send() does.
    busy_ = busy;
    if (busy) {
        // The card may have changed its size since the layer was last shown, and no layout keeps
        // the two in step, so the layer is fitted and raised at each showing.
        busyLayer_->setGeometry(card()->rect());
        busyLayer_->raise();
    }
    busyLayer_->setVisible(busy);
}

void PurchaseOrderDetailDialog::tell(const QString& text, Tone tone) {
    lastMessage_ = text;
    ui::postToneNotice(this, text, tone);
}

ui::Dialog* PurchaseOrderDetailDialog::approve() {
    if (!order_.canApprove() || busy_) return nullptr;
    QPointer<PurchaseOrderDetailDialog> self(this);
    return ui::confirm(
        this, kv::tr("po_approve_title"), kv::tr("po_approve_question"), kv::tr("approve_po"),
        kv::tr("cancel"), false, [self](bool yes) {
            // The answer comes later, when the dialog may be gone or another write may have
            // started, so both are checked again before anything is sent.
            if (!yes || !self || self->busy_) return;
            // The %1 stays open here for the machine to put the failure's text in. The request id
            // is made once for the dialog, so approving again after an unknown outcome carries the
            // id of the first try.
            self->send(ApprovePurchaseOrder{.id = self->order_.id,
                                            .failedText = kv::tr("po_approve_failed") + QStringLiteral("%1"),
                                            .requestId = self->approvalRequestId_},
                       DocumentAction::approve, kv::tr("po_approved") + QStringLiteral(" ✓"));
        });
}

PurchaseReceiveDialog* PurchaseOrderDetailDialog::receive(int index) {
    // The button stands for the line's own condition: buildReceiving() leaves it null where the
    // line is full. Only after this check is the line read by its index.
    if (!order_.canReceive() || busy_ || !receiveButton(index)) return nullptr;
    // A copy, since order_ may be replaced by a later read while the form is open and its lines
    // would go with it.
    const PurchaseOrderItem item = order_.items[static_cast<std::size_t>(index)];
    QPointer<PurchaseOrderDetailDialog> self(this);
    auto* dialog = new PurchaseReceiveDialog(
        this, item, [self, item](PurchaseActionDialog& asking, PurchaseReceiveDialog::Receipt receipt) {
            // Giving false makes the form close without having sent anything.
            if (!self || self->busy_) return false;
            //% "Received %1 × %2 as it was first sent; the change to the quantity was not sent."
            QString doneText = receipt.changed
                                   ? kv::tr("po_received_as_first_sent")
                                         .arg(purchasing::quantityText(receipt.quantity), item.productName)
                                   : purchasing::receivedMessage(receipt.quantity, item.productName);
            // The event carries this one line only. send() runs goodsReceived once the write is
            // done, not when it is merely queued, and endedIn() brings the outcome back to the
            // form that asked.
            self->send(ReceiveItems{.id = self->order_.id,
                                    .items = {{.itemId = item.id, .receivedQuantity = receipt.quantity}},
                                    .receivedDate = receipt.receivedAt,
                                    .failedText = kv::tr("po_receive_failed") + QStringLiteral("%1"),
                                    .requestId = asking.requestId(),
                                    .formChanged = receipt.changed},
                       DocumentAction::receive, std::move(doneText), self->hooks_.goodsReceived,
                       endedIn(asking));
            return true;
        });
    // Lets a later read and a change of the mark reach the form while it is open.
    asking_ = dialog;
    // The form starts with the mark's present state, since showMayBeOutOfDate() passes on only
    // what changes later. isHidden() gives the mark's own state, whereas isVisible() would also be
    // false whenever a parent is not shown.
    dialog->showMayBeOutOfDate(!outOfDate_->isHidden());
    dialog->open();
    dialog->quantityField()->setFocus();
    // With the prefilled quantity selected, the first digit typed replaces it.
    dialog->quantityField()->selectAll();
    return dialog;
}

PurchasePaymentDialog* PurchaseOrderDetailDialog::pay() {
    if (!order_.canAddPayment() || busy_) return nullptr;
    QPointer<PurchaseOrderDetailDialog> self(this);
    // What is due goes in twice, as money for the limit and as text for the label.
    auto* dialog = new PurchasePaymentDialog(
        this, order_.dueAmount, money(order_.dueAmount), hooks_.currency,
        [self](PurchaseActionDialog& asking, PurchasePaymentDialog::Payment payment) {
            if (!self || self->busy_) return false;
            const QString amount = self->money(payment.amount);
            QString doneText = payment.changed ? kv::tr("payment_recorded_as_first_sent").arg(amount)
                                               : kv::tr("po_payment_added") + QStringLiteral(" ✓");
            // Left empty, it makes send() show the machine's message for a queued write. Only a
            // payment whose fields were changed needs its own wording, because the amount queued
            // is the one first sent and not the one now on the form.
            QString queuedText =
                payment.changed ? kv::tr("payment_queued_as_first_sent").arg(amount) : QString();
            // No goods move with a payment, so the callback for a completed write is left empty.
            self->send(AddPayment{.id = self->order_.id,
                                  .amount = payment.amount,
                                  .paymentDate = payment.paidAt,
                                  .paymentMethod = payment.method,
                                  .reference = payment.reference,
                                  .failedText = kv::tr("po_payment_failed") + QStringLiteral("%1"),
                                  .requestId = asking.requestId(),
                                  .formChanged = payment.changed},
                       DocumentAction::pay, std::move(doneText), {}, endedIn(asking), std::move(queuedText));
            return true;
        });
    asking_ = dialog;
    dialog->showMayBeOutOfDate(!outOfDate_->isHidden());
    dialog->open();
    dialog->amountField()->setFocus();
    dialog->amountField()->selectAll();
    return dialog;
}

void PurchaseOrderDetailDialog::print() {
    if (!hooks_.print || busy_) return;
    // The hook may throw, and an exception must not travel out through Qt's signal call. Whatever
    // it is, it ends here as an error notice.
    try {
        hooks_.print(this, order_);
    } catch (...) {
        tell(kv::tr("po_print_error") + friendlyErrorMessage(std::current_exception()), Tone::error);
    }
}

void PurchaseOrderDetailDialog::send(PurchaseOrderEvent event, DocumentAction action, QString doneText,
                                     std::function<void(const PurchaseOrder&)> whenDone,
                                     std::function<void(bool failed, bool unconfirmed)> ended,
                                     QString queuedText) {
    // Set before the rebuild, which then makes the buttons of the writes disabled.
    setBusy(true);
    rebuild();
    // Stops following list reads during the write: a loaded list on the way would replace the
    // order and rebuild under the wait. The outcome starts the listener again when the mark is
    // still shown.
    readAgain_.cancel();
    // Set up before the event is added at the end, so an outcome that comes at once is not missed.
    awaitOutcome(this, *hooks_.machine, action,
                 [this, doneText = std::move(doneText), queuedText = std::move(queuedText),
                  whenDone = std::move(whenDone), ended = std::move(ended)](const PurchaseOrderState& state) {
                     // Has to come before the rebuild further down, or the buttons would be built
                     // disabled and stay so.
                     setBusy(false);
                     const bool took = state.kind == DocumentKind::done;
                     if (took) {
                         // The machine's list has the order as the server returned it in its place.
                         for (const PurchaseOrder& o : state.records)
                             if (o.id == order_.id) order_ = o;
                         // Runs after the order was replaced, so the callback gets it as the write
                         // left it. If no record had its id, that is the order shown before.
                         if (whenDone) whenDone(order_);
                     }
                     // Queued offline, it goes at the next sync; meanwhile the machine reads its list
                     // again, the order marked waiting.
                     const bool queued = state.kind == DocumentKind::queued;
                     // Once set it stays set, so a failed write after a successful one does not
                     // make the dialog close as unchanged.
                     changed_ = changed_ || took || queued;
                     rebuild();
                     // A failure, and a queued write without wording of its own, show the message
                     // of the machine; only a completed write uses the text given by the caller.
                     tell(took                              ? doneText
                          : queued && !queuedText.isEmpty() ? queuedText
                                                            : state.message,
                          took     ? Tone::success
                          : queued ? Tone::queued
                                   : Tone::error);
                     // Done or queued, the state carries the list and its mark; after an unknown
                     // outcome the figures are not known until the list is read again.
                     if (took || queued) showMayBeOutOfDate(state.mayBeOutOfDate);
                     // A failure that is not unconfirmed touches the mark in neither line, so a
                     // mark set earlier stays.
                     if (state.unconfirmed) showMayBeOutOfDate(true);
                     // Checked once the mark is settled. This also resumes the listener that was
                     // stopped at the start when an older mark outlasts this write.
                     if (!outOfDate_->isHidden()) followTheListReadAgain();
                     // Comes last, because it may close the form: by now the order, the message
                     // and the mark are up to date. A queued write does not count as failed, so
                     // its form closes too.
                     if (ended) ended(!took && !queued, state.unconfirmed);
                 });
    hooks_.machine->add(std::move(event));
}

void PurchaseOrderDetailDialog::showMayBeOutOfDate(bool shown) {
    // The form over the dialog offers a quantity or an amount taken from the same figures, so it
    // is told as well.
    if (asking_) asking_->showMayBeOutOfDate(shown);
    if (outOfDate_->setShown(shown)) relayoutLater();  // the card fits its content again
}

void PurchaseOrderDetailDialog::followTheListReadAgain() {
    readAgain_ = hooks_.machine->listen([this](const PurchaseOrderState& state) {
        // Loading, failures and a list that is not complete leave the order and the mark as they
        // are; the listener waits for the next state.
        if (state.kind != DocumentKind::loaded || !state.complete) return;
        // A list that is itself still marked brings its figures all the same, but the mark then
        // stays and the listener goes on for a later one.
        showMayBeOutOfDate(state.mayBeOutOfDate);
        if (!state.mayBeOutOfDate) readAgain_.cancel();
        const auto read = std::find_if(state.records.begin(), state.records.end(),
                                       [this](const PurchaseOrder& o) { return o.id == order_.id; });
        // When the list no longer has this order, the dialog keeps showing the last one it had.
        if (read == state.records.end()) return;
        // Compared before the next line overwrites the old quantities.
        const bool received = receivedOtherwise(order_, *read);
        order_ = *read;
        rebuild();
        // A form open over the dialog shows the same figures.
        if (auto* receipt = qobject_cast<PurchaseReceiveDialog*>(asking_.data())) {
            // The form holds its own copy of the line. It is matched by id, since the lines read
            // may be in another order than before.
            for (const PurchaseOrderItem& item : order_.items)
                if (item.id == receipt->item().id) receipt->showItem(item);
        }
        if (auto* payment = qobject_cast<PurchasePaymentDialog*>(asking_.data()))
            payment->showDue(order_.dueAmount, money(order_.dueAmount));
        // The back office took the goods: the stock shown elsewhere follows.
        if (received && hooks_.goodsReceived) hooks_.goodsReceived(order_);
    });
}

}  // namespace kv
