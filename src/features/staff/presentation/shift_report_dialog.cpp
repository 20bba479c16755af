/*
 * Shows one register shift in a dialog with a summary and a details view, and prints the view that
 * is showing. The constructor builds the header and two empty pages, then starts load(), which
 * reads the report on a worker and fills the summary. The orders' lines are read by loadDetails()
 * only once the details are wanted. Both coroutines and the buttons meet in shared flags:
 * details_, detailsLoading_, detailsFilled_ and printWhenDetailed_. Each fill gives its page a
 * layout, so it may run only once per dialog, and the summary has to be filled before the details.
 */
#include "features/staff/presentation/shift_report_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/ui/action_buttons.h"
#include "core/ui/button.h"
#include "core/ui/detail_row.h"
#include "core/ui/filter_pills.h"
#include "core/ui/labels.h"
#include "core/ui/load_area.h"
#include "core/ui/record_table_view.h"
#include "core/ui/scroll_column.h"
#include "core/ui/section_card.h"
#include "core/ui/stat_row.h"
#include "core/ui/status_badge.h"
#include "core/ui/surface.h"
#include "core/ui/theme.h"
#include "features/documents/presentation/print_preview_dialog.h"

namespace kv {
namespace {

namespace tones = ui::roles::tones;

const QString kReportDateTime = QStringLiteral("dd/MM/yyyy HH:mm");
const QString kTime = QStringLiteral("HH:mm");

// Lower-cased but not trimmed, as the report sorts its buckets. A method such as "credit" is
// violet here although the report counts it in the cash bucket.
QRgb methodColor(const QString& method) {
    const QString m = method.toLower();
    if (m == QLatin1String("cash")) return tones::success.ink;
    if (m == QLatin1String("card")) return tones::info.ink;
    if (m == QLatin1String("cheque")) return tones::warning.ink;
    return ui::roles::violet;
}

// Types are matched exactly as stored, case included; an unknown type gets the neutral ink.
QRgb movementColor(const QString& type) {
    if (type == QLatin1String("sale")) return tones::success.ink;
    if (type == QLatin1String("refund")) return tones::danger.ink;
    if (type == QLatin1String("drop")) return tones::warning.ink;
    if (type == QLatin1String("payout")) return ui::roles::violet;
    if (type == QLatin1String("float")) return tones::info.ink;
    return tones::neutral.ink;
}

// A badge's faint ground of a colour.
std::uint32_t faint(QRgb colour) {
    // The alpha 0x26 is 38 of 255, about 15 percent, so the badge's ground is its ink's own hue
    // with the surface showing through.
    return qRgba(qRed(colour), qGreen(colour), qBlue(colour), 0x26);
}

// Whole quantities lose their decimals: 3.0 gives "x3" and 0.5 gives "x0.50". Others are rounded
// to two places, so 1.999 gives "x2.00".
QString quantityText(double quantity) {
    return QStringLiteral("x") + (quantity == std::floor(quantity)
                                      ? QString::number(static_cast<qint64>(quantity))
                                      : QString::number(quantity, 'f', 2));
}

// A cash movement's type in the shop's language; a type of the server's own as it came.
QString movementText(const QString& type) {
    //% "Sale"
    if (type == QLatin1String("sale")) return kv::tr("movement_sale");
    //% "Refund"
    if (type == QLatin1String("refund")) return kv::tr("movement_refund");
    //% "Drop"
    if (type == QLatin1String("drop")) return kv::tr("movement_drop");
    //% "Payout"
    if (type == QLatin1String("payout")) return kv::tr("movement_payout");
    //% "Float"
    if (type == QLatin1String("float")) return kv::tr("movement_float");
    return type;
}

// An empty reference counts as none. The fallback is the id, which reads "#0" for an order without
// one.
QString orderName(const Order& o) {
    if (o.reference && !o.reference->isEmpty()) return *o.reference;
    return QStringLiteral("#") + QString::number(o.id.value_or(0));
}

std::vector<Column<ShiftMovement>> movementColumns(const MoneyFormat& price) {
    auto type = columns::badge<ShiftMovement>(
        KV_TR_NOOP("col_type"), [](const ShiftMovement& m) { return movementText(m.type).toUpper(); });
    type.ink = [](const ShiftMovement& m) { return std::optional<std::uint32_t>(movementColor(m.type)); };
    // The ground is worked out from the same colour as the ink, so a new type needs its colour
    // only in movementColor().
    type.ground = [](const ShiftMovement& m) {
        return std::optional<std::uint32_t>(faint(movementColor(m.type)));
    };
    type.stretch = 2;
    auto description = columns::text<ShiftMovement>(
        KV_TR_NOOP("description"), [](const ShiftMovement& m) { return m.description.value_or(QString()); });
    description.stretch = 3;
    auto amount = columns::money<ShiftMovement>(
        KV_TR_NOOP("col_amount"), [](const ShiftMovement& m) { return std::optional(m.amount); }, price);
    // Decided by the type and not by the sign of the amount: a drop is stored negative too, yet
    // keeps the plain ink.
    amount.ink = [](const ShiftMovement& m) {
        const bool out = m.type == QLatin1String("refund") || m.type == QLatin1String("payout");
        return std::optional<std::uint32_t>(out ? tones::danger.ink : ui::roles::onSurface);
    };
    amount.stretch = 2;
    auto time = columns::number<ShiftMovement>(KV_TR_NOOP("col_time"), [](const ShiftMovement& m) {
        // Converted to local time before formatting: 23:30 UTC reads 01:30 on a terminal two hours
        // ahead. The day is not shown.
        return QVariant(m.createdAt.toLocalTime().toString(kTime));
    });
    time.stretch = 2;
    return {type, description, amount, time};
}

std::vector<Column<Order>> orderColumns(const MoneyFormat& price) {
    auto order = columns::text<Order>(KV_TR_NOOP("orders"), orderName);
    order.kind = CellKind::twoLine;
    order.stretch = 5;
    // The format is captured by value because the column outlives this call inside the table's
    // model; a reference to the parameter could dangle. All items go on one line, each with its
    // unit price times its quantity: two teas at 1.50 give "Tea x2 · " and the formatted 3.00.
    order.secondary = [price](const Order& o) {
        QStringList lines;
        for (const OrderItem& item : o.items)
            lines << item.productName + QLatin1Char(' ') + quantityText(item.quantity) +
                         QStringLiteral(" · ") + price(item.price * item.quantity);
        return lines.join(QStringLiteral("   "));
    };
    auto method = columns::badge<Order>(KV_TR_NOOP("payment_method"),
                                        [](const Order& o) { return o.paymentMethod.toUpper(); });
    method.ink = [](const Order& o) { return std::optional<std::uint32_t>(methodColor(o.paymentMethod)); };
    method.ground = [](const Order& o) {
        return std::optional<std::uint32_t>(faint(methodColor(o.paymentMethod)));
    };
    method.stretch = 2;
    auto total = columns::money<Order>(
        KV_TR_NOOP("col_amount"), [](const Order& o) { return std::optional(o.total); }, price);
    total.stretch = 2;
    auto time = columns::number<Order>(KV_TR_NOOP("col_time"), [](const Order& o) {
        return QVariant(o.createdAt.toLocalTime().toString(kTime));
    });
    return {order, method, total, time};
}

// Builds a table of fixed height over its own copy of the records, so the report and the dialog
// keep theirs.
template <class R>
ui::RecordTableView* recordTable(std::vector<Column<R>> cols, std::vector<R> records, int visibleRows,
                                 QWidget* parent) {
    auto* model = new RecordTableModel<R>(std::move(cols));
    auto* proxy = new RecordFilterProxy(parent);
    // The model belongs to the proxy and the proxy to the parent widget, so both are deleted along
    // with the page.
    model->setParent(proxy);
    proxy->setSourceModel(model);
    auto* table = new ui::RecordTableView(parent);
    table->setRecordModel(proxy);
    table->setRowHeight(48);
    // Counted before the records are moved into the model; afterwards the vector's size could no
    // longer be relied on.
    const int rows = std::min<int>(visibleRows, static_cast<int>(records.size()));
    model->setRecords(std::move(records));
    // One row's height is added to the visible rows: 3 records with a limit of 5 give 48 * 3 + 48
    // = 192, and 20 records stop at 288.
    table->setFixedHeight(48 * rows + 48);
    return table;
}

// Hands the card's inner layout back through `body`. The fill methods use one pointer for all
// their cards, so each call redirects the rows added after it; the caller still has to put the
// card itself into the column.
QWidget* titled(std::string_view icon, const QString& title, QWidget* parent, QVBoxLayout** body) {
    auto* card = new ui::SectionCard(icon, title, ui::color(ui::roles::highlight), parent);
    *body = card->body();
    return card;
}

// Bold is for the results (total collected, expected and counted cash, difference), plain for the
// figures that go into them.
ui::DetailRow* drawerRow(const QString& label, const QString& value, bool bold, QWidget* parent) {
    ui::DetailRow::Style style;
    style.valueWeight = bold ? QFont::Bold : QFont::DemiBold;
    style.labelColor = bold ? ui::color(ui::roles::onSurface) : QColor();
    return new ui::DetailRow(label, value, style, parent);
}

QWidget* rule(QWidget* parent) {
    auto* line = new ui::Surface(ui::color(ui::roles::outline), Qt::transparent, 0, parent);
    line->setFixedHeight(1);
    return line;
}

}  // namespace

// An open shift is tested first: its difference is 0, which would otherwise take the ink of a
// balanced drawer. Once closed, 205 counted against 200 expected is +5 and takes the success ink;
// 195 is -5 and takes the danger ink.
QColor differenceColor(double difference, bool open) {
    if (open) return ui::color(ui::roles::onSurfaceFaint);
    if (difference > 0) return ui::color(tones::success.ink);
    if (difference < 0) return ui::color(tones::danger.ink);
    return ui::color(tones::neutral.ink);
}

// `context` has been moved from by the time the reader is made, so the database is taken from
// context_. Members are initialised in the order of their declaration, so context_ has to stay
// declared before reports_.
ShiftReportDialog::ShiftReportDialog(QWidget* host, db::ShiftEntity shift, ShiftsContext context)
    : ui::Dialog(host, {.title = {}, .width = kWidth}),
      row_(std::move(shift)),
      context_(std::move(context)),
      reports_(std::make_shared<ShiftReports>(context_.database)) {
    setObjectName(QStringLiteral("shiftReportDialog"));
    buildHeader();
    buildViews();
    // Has to come after both build methods, because load() writes into the widgets they create.
    // The task is not awaited; the coroutine goes on by itself once the worker answers.
    [[maybe_unused]] auto work = load();
}

ShiftReportDialog::~ShiftReportDialog() {
    // A coroutine still waiting holds its own pointer to the reader, so the reader outlives the
    // dialog until that coroutine has ended.
    reports_->close();
}

ShiftReportDialog* ShiftReportDialog::open(QWidget* host, db::ShiftEntity shift, ShiftsContext context) {
    auto* dialog = new ShiftReportDialog(host, std::move(shift), std::move(context));
    // The static open() of this class hides the one of the base, so the base has to be named to
    // show the dialog.
    dialog->ui::Dialog::open();
    return dialog;
}

// Runs before the report is read and so uses only the stored row. The duration and the two counts
// on the right start blank and are set by load().
void ShiftReportDialog::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* clock = new ui::IconTile(44, 12, header);
    clock->set("schedule", 24, ui::color(ui::roles::highlight), ui::color(ui::roles::highlightContainer));
    row->addWidget(clock);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(ui::textLabel(kv::tr("shift_report_label"), 18, QFont::Bold,
                                    ui::color(ui::roles::onSurface), header));
    const QString cashier = row_.cashierName && !row_.cashierName->empty()
                                ? QString::fromStdString(*row_.cashierName)
                                : kv::tr("user_number").arg(row_.userId);
    // From the opening to the close: the arrow points the way the line reads.
    const QString times =
        row_.openedAt.toLocalTime().toString(kReportDateTime) +
        (QGuiApplication::isRightToLeft() ? QStringLiteral("  \u2190  ") : QStringLiteral("  \u2192  ")) +
        (row_.closedAt ? row_.closedAt->toLocalTime().toString(kReportDateTime) : kv::tr("active"));
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* who = ui::textLabel(cashier + QStringLiteral(" · ") + times, 12, QFont::Normal,
                              ui::color(ui::roles::onSurfaceMuted), header);
    who->setObjectName(QStringLiteral("shiftTimes"));
    line->addWidget(who);
    duration_ = ui::textLabel({}, 11, QFont::DemiBold, ui::color(ui::roles::highlightStrong), header);
    duration_->setObjectName(QStringLiteral("shiftDuration"));
    auto* chip = new ui::Surface(ui::color(ui::roles::highlightContainer), Qt::transparent, 8, header);
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(8, 2, 8, 2);
    chipRow->addWidget(duration_);
    line->addWidget(chip);
    line->addStretch(1);
    titles->addLayout(line);
    row->addLayout(titles, 1);
    // The badge goes by the stored status word, whereas the figures go by the closing time through
    // isOpen().
    const bool open = row_.status == "open";
    auto* status =
        new ui::StatusBadge(QString::fromStdString(row_.status).toUpper(),
                            ui::color(open ? tones::success.ink : ui::roles::onSurfaceMuted),
                            ui::color(open ? tones::success.container : ui::roles::surface), header);
    status->setObjectName(QStringLiteral("shiftStatus"));
    row->addWidget(status);
    print_ = ui::headerAction("print", kv::tr("print_shift_report"), header);
    print_->setObjectName(QStringLiteral("printShiftReport"));
    // Stays disabled until load() has a report to print.
    print_->setEnabled(false);
    connect(print_, &QAbstractButton::clicked, this, &ShiftReportDialog::print);
    row->addWidget(print_);
    auto* close = ui::headerAction("close", kv::tr("close"), header);
    close->setObjectName(QStringLiteral("closeShiftReport"));
    connect(close, &QAbstractButton::clicked, this, [this] { reject(); });
    row->addWidget(close);
    bodyLayout()->addWidget(header);

    auto* switcher = new QWidget(this);
    auto* switchRow = new QHBoxLayout(switcher);
    switchRow->setContentsMargins(0, 8, 0, 0);
    pills_ = new ui::FilterPills(switcher);
    pills_->setObjectName(QStringLiteral("reportViews"));
    // The two keys are also written in showDetails(), which sets the pill from them; change them
    // together.
    pills_->setOptions({{QStringLiteral("summary"), kv::tr("shift_summary_tab"), std::nullopt},
                        {QStringLiteral("details"), kv::tr("shift_details_tab"), std::nullopt}});
    connect(pills_, &ui::FilterPills::currentChanged, this,
            [this](const QString& key) { showDetails(key == QLatin1String("details")); });
    switchRow->addWidget(pills_);
    switchRow->addStretch(1);
    orderStat_ = ui::textLabel({}, 12, QFont::DemiBold, ui::color(ui::roles::onSurfaceMuted), switcher);
    movementStat_ = ui::textLabel({}, 12, QFont::DemiBold, ui::color(ui::roles::onSurfaceMuted), switcher);
    switchRow->addWidget(orderStat_);
    switchRow->addSpacing(16);
    switchRow->addWidget(movementStat_);
    bodyLayout()->addWidget(switcher);
}

void ShiftReportDialog::buildViews() {
    views_ = new QStackedWidget;
    summary_ = new QWidget;
    detailsView_ = new QWidget;
    // The order matters: load() and showDetails() pick the summary as index 0 and the details as
    // index 1.
    views_->addWidget(ui::scrollColumn(summary_, views_));
    views_->addWidget(ui::scrollColumn(detailsView_, views_));
    area_ = new ui::LoadArea(views_, this);
    // At most the window's height less 48, header and switch included.
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    // Without a host window a height of 768 is assumed, which gives 768 - 48 - 48 - 150 = 522. A
    // window 400 high would leave 154, so the floor of 240 applies.
    const int room = window ? window->height() : 768;
    area_->setFixedHeight(std::max(240, room - 48 - 48 - 150));
    bodyLayout()->addWidget(area_, 1);
    area_->showLoading();
}

QCoro::Task<> ShiftReportDialog::load() {
    // The dialog may be closed and deleted during the read, so no member may be touched after the
    // wait until `self` has been checked. The local pointer keeps the reader alive for the same
    // time.
    QPointer<ShiftReportDialog> self(this);
    const std::shared_ptr<ShiftReports> reports = reports_;
    std::optional<ShiftReport> report;
    std::optional<QString> error;
    try {
        QCoro::Task<ShiftReport> reading = reports->report(row_);
        report = co_await std::move(reading);
    } catch (...) {
        // Kept as text and shown further down, since the dialog's existence has to be checked
        // first.
        error = friendlyErrorMessage(std::current_exception());
    }
    if (!self) co_return;
    loading_ = false;
    // After a failure `report` is still empty, so exactly one of report_ and error_ is set. The
    // details and the print both hold back while report_ is missing.
    report_ = std::move(report);
    error_ = std::move(error);
    if (error_) {
        area_->showMessage(*error_);
        print_->setEnabled(false);
        co_return;
    }
    print_->setEnabled(true);
    //% "%n Orders"
    orderStat_->setText(kv::tr("order_count_stat", report_->orderCount()));
    //% "%n Transactions"
    movementStat_->setText(
        kv::tr("transaction_count_stat", static_cast<qint64>(report_->movements().size())));
    // Worked out once: for an open shift this is the time up to the loading of the report.
    duration_->setText(report_->durationText(QDateTime::currentDateTime()));
    fillSummary();
    views_->setCurrentIndex(details_ ? 1 : 0);
    area_->showContent();
    // A switch to the details during the read could only set details_, as there was no report yet.
    // Their lines are read now, after report_ is set, because loadDetails() walks its orders.
    if (details_) co_await loadDetails();
}

QCoro::Task<> ShiftReportDialog::loadDetails() {
    // A read under way must not be started twice, and a filled page must not be filled again.
    // After a failed read neither flag is set, so the next call tries again.
    if (!report_ || detailsLoading_ || detailsFilled_) co_return;
    detailsLoading_ = true;
    area_->showLoading();
    QPointer<ShiftReportDialog> self(this);
    const std::shared_ptr<ShiftReports> reports = reports_;
    std::optional<ShiftOrderLines> lines;
    std::optional<QString> error;
    try {
        QCoro::Task<ShiftOrderLines> reading = reports->lines(row_);
        lines = co_await std::move(reading);
    } catch (...) {
        error = friendlyErrorMessage(std::current_exception());
    }
    if (!self) co_return;
    detailsLoading_ = false;
    if (error) {
        // A print that waited for these lines is forgotten, so that a later successful read does
        // not open a preview nobody asked for then.
        printWhenDetailed_ = false;
        area_->showMessage(*error);
        co_return;
    }
    // Reached only after a successful read, so a retry after a failure does not append the orders
    // twice.
    detailedOrders_.reserve(report_->orders().size());
    // The report's orders carry no lines. Full orders are put together here, in the report's
    // order, for both the table and the printed details.
    for (const OrderSummary& row : report_->orders()) {
        Order order;
        order.id = row.id;
        order.uuid = row.uuid;
        order.reference = row.reference;
        order.total = row.total.toDouble();
        order.status = row.status;
        order.createdAt = row.createdAt;
        order.customerId = row.customerId;
        order.paymentMethod = row.paymentMethod;
        // The lines can be moved out because the map is local and dropped afterwards. An order
        // without lines is still listed, with an empty item list.
        if (const auto it = lines->find(row.id); it != lines->end()) order.items = std::move(it->second);
        detailedOrders_.push_back(std::move(order));
    }
    // Needs the complete detailedOrders_, from which it chooses between the table and the
    // placeholder.
    fillDetails();
    detailsFilled_ = true;
    area_->showContent();
    if (printWhenDetailed_) {
        printWhenDetailed_ = false;
        // If the user went back to the summary during the read, the waiting print is dropped;
        // otherwise the summary would be printed in place of the details.
        if (details_) presentPrint();
    }
}

// Sets the pill itself, so that a call from code leaves the switch in step with the page.
void ShiftReportDialog::showDetails(bool details) {
    details_ = details;
    pills_->setCurrent(details ? QStringLiteral("details") : QStringLiteral("summary"));
    views_->setCurrentIndex(details ? 1 : 0);
    // Before the report is there, or after it failed, the loading sign or the message stays;
    // load() looks at details_ when it ends.
    if (!report_) return;
    // Going back to the summary uncovers it even while the lines are still being read.
    if (!details || detailsFilled_) {
        area_->showContent();
    } else if (detailsLoading_) {
        // An earlier switch to the summary may have uncovered the area, so the loading sign is put
        // back over the unfilled page.
        area_->showLoading();
    } else {
        [[maybe_unused]] auto work = loadDetails();
    }
}

// The index follows the order of the cards in fillSummary(), from 0 for the cash in the register
// to 3 for the difference. Before the summary is filled, or past the last card, the text is empty.
QString ShiftReportDialog::cardText(int index) const {
    return cards_ && index < cards_->count() ? cards_->value(index) : QString();
}

QColor ShiftReportDialog::differenceInk() const {
    return differenceInk_;
}

// Needs report_ to be set.
void ShiftReportDialog::fillSummary() {
    const ShiftReport& r = *report_;
    const bool open = r.isOpen();
    auto* column = new QVBoxLayout(summary_);
    column->setContentsMargins(0, 8, 8, 8);
    column->setSpacing(14);

    // Kept in a member because fillDetails() colours its own difference row with it.
    differenceInk_ = differenceColor(r.difference(), open);
    // An open shift shows a dash: its difference is 0, which would read as a drawer that balances.
    const QString diffText =
        open ? QStringLiteral("—") : signedAmount(r.difference(), context_.formatPrice, true);
    cards_ = new ui::StatRow({{"account_balance_wallet", ui::color(ui::roles::highlight)},
                              {"calculate", ui::color(ui::roles::violet)},
                              {"trending_up", ui::color(tones::success.ink)},
                              {"difference", differenceInk_}},
                             summary_, true);
    // Opening 100, cash sales 250, refunds 20, drops 80 and payouts 10 give 240 expected. If the
    // shift closed with 235 counted, the first card reads 235 and the last -5; while it is open,
    // the first two cards both read 240.
    cards_->set(0, price(r.inRegister()), kv::tr("shift_in_register"));
    cards_->set(1, price(r.expectedCash()), kv::tr("shift_expected"));
    cards_->set(2, price(r.totalSales()), kv::tr("total_sales_label"));
    cards_->set(3, diffText, kv::tr("summary_difference"));
    column->addWidget(cards_);

    QVBoxLayout* body = nullptr;
    column->addWidget(titled("receipt_long", kv::tr("orders_summary"), summary_, &body));
    auto* figures = new QHBoxLayout;
    // The cash and card counts need not add up to the total, since cheque orders have no figure
    // here: 10 orders may show 6 cash and 3 card. The first text of each pair is a translation
    // key, looked up in the loop.
    const std::pair<const char*, QString> orderFigures[] = {
        {"report_total_orders", QString::number(r.orderCount())},
        {"cash_orders", QString::number(r.cashBucket().count)},
        {"card_orders", QString::number(r.cardBucket().count)},
        {"total_sales_label", price(r.totalSales())}};
    for (const auto& [label, value] : orderFigures) {
        auto* cell = new QVBoxLayout;
        cell->addWidget(ui::textLabel(value, 18, QFont::Bold, ui::color(ui::roles::onSurface), summary_));
        cell->addWidget(
            ui::textLabel(kv::tr(label), 12, QFont::Normal, ui::color(ui::roles::onSurfaceMuted), summary_));
        figures->addLayout(cell, 1);
    }
    body->addLayout(figures);

    column->addWidget(titled("payments", kv::tr("payment_methods"), summary_, &body));
    // Captures `body` by reference and so writes into the card made last; call it before the next
    // titled().
    const auto paymentRow = [&](const char* label, const PaymentBucket& bucket, QRgb colour) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(ui::iconLabel("circle", 10, ui::color(colour), summary_));
        line->addWidget(
            ui::textLabel(kv::tr(label), 13, QFont::Medium, ui::color(ui::roles::onSurface), summary_));
        auto* count = new ui::PillLabel(ui::color(ui::roles::surfaceMuted),
                                        ui::color(ui::roles::onSurfaceMuted), 8, summary_);
        count->setText(QString::number(bucket.count));
        count->setContentsMargins(8, 1, 8, 1);
        line->addWidget(count);
        line->addStretch(1);
        line->addWidget(ui::textLabel(price(bucket.total), 13, QFont::DemiBold,
                                      ui::color(ui::roles::onSurface), summary_));
        body->addLayout(line);
    };
    paymentRow("cash", r.cashBucket(), tones::success.ink);
    paymentRow("card", r.cardBucket(), tones::info.ink);
    // Cash and card are listed even at zero, cheque only when it has orders. Leaving it out does
    // not upset the total below, because an empty bucket adds nothing.
    if (r.chequeBucket().count > 0) paymentRow("cheque_label", r.chequeBucket(), tones::warning.ink);
    body->addWidget(rule(summary_));
    body->addWidget(drawerRow(kv::tr("total_collected"), price(r.totalSales()), true, summary_));

    column->addWidget(titled("point_of_sale", kv::tr("cash_drawer_label"), summary_, &body));
    const ShiftCashFigures& cash = r.cash();
    body->addWidget(
        drawerRow(kv::tr("report_opening_amount"), price(r.row().openingAmount), false, summary_));
    body->addWidget(drawerRow(kv::tr("cash_sales_label"), price(cash.sales), false, summary_));
    // Refunds, drops and payouts are positive magnitudes here, although they lower the expected
    // cash. Those at zero are left out of the summary; the details list them regardless.
    if (cash.refunds > 0)
        body->addWidget(drawerRow(kv::tr("cash_refunds_label"), price(cash.refunds), false, summary_));
    if (cash.drops > 0)
        body->addWidget(drawerRow(kv::tr("cash_drops_label"), price(cash.drops), false, summary_));
    if (cash.payouts > 0)
        body->addWidget(drawerRow(kv::tr("cash_payouts_label"), price(cash.payouts), false, summary_));
    body->addWidget(rule(summary_));
    body->addWidget(drawerRow(kv::tr("report_expected_cash"), price(r.expectedCash()), true, summary_));
    // An open shift has no final count, so the drawer ends with the expected cash.
    if (!open) {
        body->addWidget(drawerRow(kv::tr("actual_cash_counted"), price(r.actualCash()), true, summary_));
        body->addWidget(rule(summary_));
        auto* diff = drawerRow(kv::tr("summary_difference"), diffText, true, summary_);
        diff->setObjectName(QStringLiteral("drawerDifference"));
        diff->setValueColor(differenceInk_);
        body->addWidget(diff);
    }

    // Missing and empty notes are treated alike: no card is made.
    const QString notes = QString::fromStdString(r.row().notes.value_or(std::string()));
    if (!notes.isEmpty()) {
        column->addWidget(titled("notes", kv::tr("notes"), summary_, &body));
        auto* text = ui::textLabel(notes, 13, QFont::Normal, ui::color(ui::roles::onSurface), summary_);
        text->setWordWrap(true);
        body->addWidget(text);
    }
    column->addStretch(1);
}

// Needs the orders put together by loadDetails() and the difference colour set by fillSummary().
void ShiftReportDialog::fillDetails() {
    const ShiftReport& r = *report_;
    auto* column = new QVBoxLayout(detailsView_);
    column->setContentsMargins(0, 8, 8, 8);
    column->setSpacing(14);

    auto* counters = new ui::StatRow({{"swap_horiz", ui::color(ui::roles::highlight)},
                                      {"receipt_long", ui::color(tones::success.ink)},
                                      {"move_to_inbox", ui::color(tones::warning.ink)},
                                      {"undo", ui::color(tones::danger.ink)}},
                                     detailsView_, true);
    counters->set(0, QString::number(r.movements().size()), kv::tr("transactions_label"));
    counters->set(1, QString::number(r.orderCount()), kv::tr("orders"));
    counters->set(2, QString::number(r.dropCount()), kv::tr("cash_drops_label"));
    counters->set(3, QString::number(r.refundCount()), kv::tr("refunds_label"));
    column->addWidget(counters);

    QVBoxLayout* body = nullptr;
    // Without movements the whole card is left out, whereas the orders' card stays and shows a
    // placeholder.
    if (!r.movements().empty()) {
        column->addWidget(titled("swap_horiz", kv::tr("cash_transactions_label"), detailsView_, &body));
        auto* table = recordTable(movementColumns(context_.formatPrice), r.movements(), 5, detailsView_);
        table->setObjectName(QStringLiteral("movementsTable"));
        body->addWidget(table);
    }

    column->addWidget(titled("receipt_long",
                             kv::tr("name_with_count", r.orderCount()).arg(kv::tr("orders_during_shift")),
                             detailsView_, &body));
    if (detailedOrders_.empty()) {
        body->addWidget(new ui::EmptyPlaceholder("receipt", kv::tr("no_orders_shift"), detailsView_));
    } else {
        // The height stops at eight rows, 48 * 8 + 48 = 432, however many orders the shift has.
        auto* table = recordTable(orderColumns(context_.formatPrice), detailedOrders_, 8, detailsView_);
        table->setObjectName(QStringLiteral("ordersTable"));
        body->addWidget(table);
    }

    column->addWidget(titled("point_of_sale", kv::tr("cash_drawer_summary"), detailsView_, &body));
    const ShiftCashFigures& cash = r.cash();
    body->addWidget(
        drawerRow(kv::tr("report_opening_amount"), price(r.row().openingAmount), false, detailsView_));
    body->addWidget(drawerRow(kv::tr("cash_sales_label"), price(cash.sales), false, detailsView_));
    body->addWidget(drawerRow(kv::tr("cash_refunds_label"), price(cash.refunds), false, detailsView_));
    body->addWidget(drawerRow(kv::tr("cash_drops_label"), price(cash.drops), false, detailsView_));
    body->addWidget(drawerRow(kv::tr("cash_payouts_label"), price(cash.payouts), false, detailsView_));
    body->addWidget(rule(detailsView_));
    body->addWidget(drawerRow(kv::tr("report_expected_cash"), price(r.expectedCash()), true, detailsView_));
    if (!r.isOpen()) {
        body->addWidget(drawerRow(kv::tr("actual_cash_counted"), price(r.actualCash()), true, detailsView_));
        auto* diff = drawerRow(kv::tr("summary_difference"),
                               signedAmount(r.difference(), context_.formatPrice, true), true, detailsView_);
        // The colour comes from the summary's fill, so both views show the difference alike.
        diff->setValueColor(differenceInk_);
        body->addWidget(diff);
    }
    column->addStretch(1);
}

void ShiftReportDialog::print() {
    // Checked here as well as by the disabled button, since presentPrint() reads report_ without a
    // test.
    if (loading_ || !report_) return;
    if (details_ && !detailsFilled_) {
        // The printed details list the orders' lines: printed once they are read.
        printWhenDetailed_ = true;
        // If the lines are already being read, this call returns at once and the running read
        // finds the flag set when it ends. Hence the flag is set before the call.
        [[maybe_unused]] auto work = loadDetails();
        return;
    }
    presentPrint();
}

// The caller makes sure that the report is there and, with the details showing, that their orders
// are filled in.
void ShiftReportDialog::presentPrint() {
    const ShiftReport& r = *report_;
    // The time is taken anew, so the printed duration of an open shift runs up to the printing and
    // may exceed the one in the header.
    ShiftReportPrint document{.shift = r.shiftWithSummary(QDateTime::currentDateTime()),
                              .withPages = true,
                              .includeDetails = details_,
                              .orders = {},
                              .orderItems = {},
                              .cashTransactions = {}};
    if (details_) {
        document.orders = detailedOrders_;
        // Runs parallel to document.orders: entry i holds the items of order i, so both have to be
        // filled in the same order.
        for (const Order& o : detailedOrders_) document.orderItems.push_back(o.items);
    }
    // The movements are handed over for the summary as well; includeDetails tells the form which
    // view was asked for. The values are matched by position: type, amount, description, time.
    for (const ShiftMovement& m : r.movements())
        document.cashTransactions.push_back({m.type, m.amount, m.description, m.createdAt});
    PrintPreviewDialog::present(this, document);
}

}  // namespace kv
