/*
 * Shows a quote that is about to be made and reports whether the user confirmed it. The
 * constructor does nearly all the work: it computes the figures once from the items, builds the
 * customer, lines and totals sections from them, and keeps pointers to the labels and buttons that
 * the accessors read. Confirm ends in accept() and the other buttons in reject(), and both reach
 * the caller through the one finished connection. The dialog itself saves nothing.
 */
#include "features/sales/presentation/quote_preview/quote_preview_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

#include "core/config/app_settings.h"
#include "core/config/money_format.h"
#include "core/i18n/app_translations.h"
#include "core/ui/action_buttons.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/labels.h"
#include "core/ui/scroll_column.h"
#include "core/ui/surface.h"
#include "features/sales/presentation/quote_editor/quote_item_draft.h"

namespace kv {
namespace {

constexpr int kPreviewWidth = 800;
constexpr int kPreviewHeight = 700;
// Has to equal the seconds CartQuote::of adds to the quote's date, or the day shown here differs
// from the day sent.
constexpr qint64 kValidity = 2'592'000;  // seconds: 30 days

// "2.0", "1.25": the shortest decimal text, always with a fractional part.
QString previewQuantity(double quantity) {
    // 2 comes back as "2" and becomes "2.0", while 1.25 stays as it is. A text with an exponent,
    // such as "1e+15", is left alone because a suffix after the exponent would not be a number.
    QString text = plainNumber(quantity);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

QColor ink(QRgb role) {
    return ui::color(role);
}

}  // namespace

QuotePreviewDialog::QuotePreviewDialog(QWidget* host, QString customerName,
                                       std::vector<QuoteItemPreview> items,
                                       std::shared_ptr<AppSettings> settings,
                                       std::function<void(bool)> answer, QDateTime now)
    : ui::Dialog(host,
                 [] {
                     Options options;
                     options.width = kPreviewWidth;
                     options.cardColor = ui::color(ui::roles::surface);
                     return options;
                 }()),
      settings_(std::move(settings)) {
    setObjectName(QStringLiteral("QuotePreviewDialog"));
    // The caller is answered from the finished signal rather than from the buttons, so each way of
    // ending the dialog takes the same path and any result but Accepted counts as a no.
    connect(this, &ui::Dialog::finished, this,
            [answer = std::move(answer)](int result) { answer(result == Accepted); });

    auto* page = new QWidget(this);
    // The page height is fixed, so the card does not grow with the number of lines; the table
    // takes what the other sections leave and scrolls inside it.
    page->setFixedHeight(kPreviewHeight - options().padding.top() - options().padding.bottom() - 56);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Title row.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(ui::iconLabel("description", 24, ink(ui::roles::highlight), page));
    titleRow->addWidget(
        //% "Quote Preview"
        ui::textLabel(kv::tr("quote_preview_title"), 20, QFont::Bold, ink(ui::roles::onSurface), page), 1);
    auto* close = ui::actionIcon("close", kv::tr("close"), ink(ui::roles::onSurfaceMuted), page);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QAbstractButton::clicked, this, [this] { reject(); });
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    // Customer section.
    auto* customer = new ui::Surface(ink(ui::roles::surfaceMuted), ink(ui::roles::outline), 12, page);
    auto* customerColumn = new QVBoxLayout(customer);
    customerColumn->setContentsMargins(16, 12, 16, 12);
    customerColumn->setSpacing(6);
    auto* heading = new QHBoxLayout;
    heading->addWidget(ui::iconLabel("person", 18, ink(ui::roles::highlight), customer));
    heading->addWidget(
        ui::textLabel(kv::tr("quote_customer"), 14, QFont::DemiBold, ink(ui::roles::onSurface), customer), 1);
    customerColumn->addLayout(heading);
    auto* details = new QGridLayout;
    details->setHorizontalSpacing(16);
    details->setVerticalSpacing(4);
    details->setColumnMinimumWidth(0, 110);
    details->setColumnStretch(1, 1);
    // Adds one label and value pair to the grid and returns the value's label, so that the caller
    // can name it or keep it for the accessors. It captures by reference, which is fine only
    // because it is called inside this constructor.
    const auto detail = [&](int row, const QString& label, const QString& value) {
        details->addWidget(ui::textLabel(label, 13, QFont::Medium, ink(ui::roles::onSurfaceMuted), customer),
                           row, 0);
        auto* text = ui::textLabel(value, 13, QFont::DemiBold, ink(ui::roles::onSurfaceBody), customer);
        details->addWidget(text, row, 1);
        return text;
    };
    detail(0, kv::tr("name"), customerName)->setObjectName(QStringLiteral("customerName"));
    //% "Date"
    date_ = detail(1, kv::tr("quote_preview_date"), now.toString(QStringLiteral("dd/MM/yyyy")));
    // Derived from the same `now` as the date above, so the two days stay 30 days apart even if
    // the clock moves on while the dialog is being built.
    validUntil_ =
        detail(2, kv::tr("quote_valid_until"), now.addSecs(kValidity).toString(QStringLiteral("dd/MM/yyyy")));
    customerColumn->addLayout(details);
    column->addWidget(customer);

    // The lines.
    column->addWidget(
        ui::textLabel(kv::tr("items_label"), 15, QFont::DemiBold, ink(ui::roles::onSurface), page));
    auto* table = new ui::Surface(ink(ui::roles::surface), ink(ui::roles::outline), 10, page);
    table->setObjectName(QStringLiteral("itemsTable"));
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(1, 1, 1, 1);
    tableColumn->setSpacing(0);
    // Column widths and alignments, matched to the cells by index. The header and the lines both
    // use them, which keeps the columns in line although each row has a layout of its own. A sixth
    // column needs an entry in both arrays, since rowOf indexes them without a check.
    const int stretches[] = {3, 1, 2, 1, 2};
    const Qt::Alignment aligns[] = {Qt::AlignLeading, Qt::AlignHCenter, Qt::AlignTrailing, Qt::AlignHCenter,
                                    Qt::AlignTrailing};
    // Builds the header and the lines alike: the header gets bold, smaller, muted text and more
    // height, and a shaded row shares the header's background.
    const auto rowOf = [&](const QStringList& cells, bool header, bool shaded, QWidget* parent) {
        auto* row = new ui::Surface(shaded || header ? ink(ui::roles::surfaceMuted) : ink(ui::roles::surface),
                                    Qt::transparent, 0, parent);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, header ? 10 : 8, 14, header ? 10 : 8);
        for (int i = 0; i < cells.size(); ++i) {
            auto* cell =
                ui::textLabel(cells[i], header ? 12 : 13, header ? QFont::Bold : QFont::Normal,
                              header ? ink(ui::roles::onSurfaceMuted) : ink(ui::roles::onSurfaceBody), row);
            cell->setAlignment(aligns[i] | Qt::AlignVCenter);
            line->addWidget(cell, stretches[i]);
        }
        return row;
    };
    //% "Item"
    //% "Qty"
    tableColumn->addWidget(rowOf({kv::tr("quote_col_item"), kv::tr("quote_col_qty"), kv::tr("price"),
                                  //% "Tax %"
                                  kv::tr("quote_col_tax"), kv::tr("total")},
                                 true, false, table));
    auto* lines = new QWidget(table);
    auto* linesColumn = new QVBoxLayout(lines);
    linesColumn->setContentsMargins(0, 0, 0, 0);
    linesColumn->setSpacing(0);
    // Computed once for the whole dialog, so the line totals and the totals section come from the
    // same sums. It holds one base per item in the items' order, which is what makes lineBases[i]
    // valid in the loop below.
    const QuotePreviewFigures figures = QuotePreviewFigures::of(items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        // The cells follow the header's order, which rowTexts also relies on. The last one is the
        // line before tax, taken from the figures and not multiplied from the price as displayed.
        // The rate is rounded for display only: 5.5 reads "6%", while the tax below is worked out
        // with 5.5.
        QStringList cells{item.name, previewQuantity(item.quantity),
                          amount(Money::fromDouble(item.unitPrice)),
                          QString::number(std::round(item.taxRate), 'f', 0) + QLatin1Char('%'),
                          amount(figures.lineBases[i])};
        rows_.push_back(cells);
        // Shades the second, fourth and following even rows, counted from the first line.
        linesColumn->addWidget(rowOf(cells, false, i % 2 == 1, lines));
    }
    // With few lines the spare height collects under the last one instead of spreading the rows
    // apart.
    linesColumn->addStretch(1);
    auto* scroll = ui::scrollColumn(lines, table);
    tableColumn->addWidget(scroll, 1);
    // The only widget given a stretch in this column, so it absorbs the height that the fixed page
    // leaves over.
    column->addWidget(table, 1);

    // Totals.
    auto* totals = new ui::Surface(ink(ui::roles::highlightPale), ink(ui::roles::highlightBorder), 12, page);
    auto* totalsColumn = new QVBoxLayout(totals);
    totalsColumn->setContentsMargins(16, 10, 16, 10);
    totalsColumn->setSpacing(6);
    // One label and amount pair; `main` marks the grand total, which is larger, bold and in the
    // highlight colour. The amount's label is returned so that the accessors can read its text.
    const auto totalRow = [&](const QString& label, Money value, bool main) {
        auto* row = new QHBoxLayout;
        const qreal size = main ? 18 : 13;
        const auto weight = main ? QFont::Bold : QFont::Medium;
        row->addWidget(ui::textLabel(label, size, weight, ink(ui::roles::onSurfaceBody), totals), 1);
        auto* text =
            ui::textLabel(amount(value), size, weight,
                          main ? ink(ui::roles::highlightStrong) : ink(ui::roles::onSurface), totals);
        row->addWidget(text);
        totalsColumn->addLayout(row);
        return text;
    };
    subtotal_ = totalRow(kv::tr("subtotal"), figures.subtotal, false);
    //% "Tax (TVA)"
    tax_ = totalRow(kv::tr("quote_tax_tva"), figures.tax, false);
    auto* rule = new ui::Surface(ink(ui::roles::highlightBorder), Qt::transparent, 0, totals);
    rule->setFixedHeight(1);
    totalsColumn->addWidget(rule);
    total_ = totalRow(kv::tr("total"), figures.total, true);
    column->addWidget(totals);
    bodyLayout()->addWidget(page);

    auto* cancel = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"), {}, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    auto* confirm =
        //% "Confirm & Save Quote"
        new ui::Button(ui::Button::Variant::Filled, kv::tr("quote_confirm_save"), "check", this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    // Accepting emits finished with Accepted, which makes the connection at the top call
    // answer(true).
    connect(confirm, &QAbstractButton::clicked, this, [this] { accept(); });
    addAction(cancel);
    addAction(confirm);
    cancel_ = cancel;
    confirm_ = confirm;
}

QString QuotePreviewDialog::amount(Money value) const {
    // The constructor body calls this while it builds the rows, so it has to use the member: the
    // `settings` parameter has been moved from by then.
    return MoneyFormat::following(settings_)(value);
}

QString QuotePreviewDialog::dateText() const {
    return date_->text();
}
QString QuotePreviewDialog::validUntilText() const {
    return validUntil_->text();
}
QStringList QuotePreviewDialog::rowTexts(int row) const {
    // A negative row or one past the end gives an empty list. The size is cast to int so that the
    // comparison is between signed numbers.
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row] : QStringList();
}
QString QuotePreviewDialog::subtotalText() const {
    return subtotal_->text();
}
QString QuotePreviewDialog::taxText() const {
    return tax_->text();
}
QString QuotePreviewDialog::totalText() const {
    return total_->text();
}

}  // namespace kv
