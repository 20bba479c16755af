/*
 * Shows a card confirming that the register was closed, with the shift's figures if there are any
 * and a button that calls back to open a new one. The constructor creates the widgets without
 * text; translate fills them in and rebuilds the figure rows from the stored summary. Both a new
 * summary and a change of language go through translate, so the summary is kept as a member and
 * the texts can be made again at any time.
 */
#include "features/selling/presentation/widgets/shift_closed_summary.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/config/money_format.h"
#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/ui/button.h"
#include "core/ui/surface.h"
#include "core/ui/theme.h"
#include "core/util/number_format.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/selling/presentation/dialogs/register_colors.h"
#include "features/selling/presentation/logic/register_figures.h"
#include "features/selling/presentation/widgets/register_card.h"

namespace kv {

namespace n = ui::tokens::neutral;

namespace {

// Amounts here are written as printed, whatever the currency setting.
QString dh(double amount) {
    return MoneyFormat::asPrinted()(Money::fromDouble(amount));
}

}  // namespace

ShiftClosedSummary::ShiftClosedSummary(std::optional<ShiftSummary> summary,
                                       std::function<void()> openNewRegister, QWidget* parent)
    : QWidget(parent), openNew_(std::move(openNewRegister)) {
    setObjectName(QStringLiteral("ShiftClosedSummary"));
    QVBoxLayout* column = registerCard(this, 480, {32, 32, 32, 28});
    // registerCard hands back only the layout; the card it sits on is fetched here to be the
    // parent of the widgets below.
    QWidget* card = column->parentWidget();

    addRoundBadge(column, QStringLiteral("doneBadge"), "check_circle", 40, register_colors::green(),
                  ui::color(ui::roles::successContainerStrong));
    title_ = pos_ui::textLabel({}, 22, QFont::Bold, QColor(n::n900), card);
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_);
    column->addSpacing(8);
    text_ = pos_ui::textLabel({}, 14, QFont::Normal, QColor(n::n500), card);
    text_->setAlignment(Qt::AlignCenter);
    column->addWidget(text_);

    figures_ = new QWidget(card);
    auto* figuresColumn = new QVBoxLayout(figures_);
    // The 20 px gap above the figures belongs to their container, so it disappears together with
    // them when there is no summary.
    figuresColumn->setContentsMargins(0, 20, 0, 0);
    figuresColumn->setSpacing(10);
    column->addWidget(figures_);
    column->addSpacing(24);

    openNewButton_ = new ui::Button(ui::Button::Variant::Filled, {}, "add", card);
    openNewButton_->setObjectName(QStringLiteral("openNewRegisterButton"));
    openNewButton_->setControlHeight(48);
    openNewButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(openNewButton_, &QAbstractButton::clicked, this, [this] {
        // The callback may be empty, and calling an empty std::function would throw.
        if (openNew_) openNew_();
    });
    column->addWidget(openNewButton_);
    // Comes last because translate, which this calls, writes to the labels, the figures container
    // and the button made above.
    setSummary(std::move(summary));
}

void ShiftClosedSummary::setSummary(std::optional<ShiftSummary> summary) {
    summary_ = std::move(summary);
    translate();
}

void ShiftClosedSummary::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) translate();
}

void ShiftClosedSummary::translate() {
    //% "Register Closed"
    title_->setText(kv::tr("register_closed_title"));
    //% "Shift has been successfully closed."
    text_->setText(kv::tr("shift_closed_message"));
    //% "Open New Register"
    openNewButton_->setText(kv::tr("open_new_register"));
    const std::optional<ShiftSummary>& summary = summary_;
    auto* figures = figures_->layout();
    // A layout item does not own its widget, so both are deleted. Taking index 0 until nothing is
    // left also removes the hairline, and without this each call would add a second set of rows.
    while (QLayoutItem* item = figures->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Cleared before the early return below, so that rows() is empty once the summary has been
    // taken away.
    rows_.clear();
    figures_->setVisible(summary.has_value());
    if (!summary) return;
    figures->addWidget(pos_ui::hairline(figures_, QColor(n::n200)));
    // The order here is the order on screen and in rows(). The labels are looked up on each call,
    // which is what puts them into the new language after a change.
    const std::pair<QString, QString> lines[] = {
        {kv::tr("duration_label"), register_form::durationText(summary->durationMinutes)},
        {kv::tr("report_total_orders"), QString::number(summary->orderCount)},
        {kv::tr("total_sales_label"), dh(summary->totalSales)},
        {kv::tr("expected_cash_label"), dh(summary->expectedCash)},
        {kv::tr("cash_drops_label"), dh(summary->cashDrops)},
        {kv::tr("transactions_label"), QString::number(summary->transactionCount)},
    };
    for (const auto& [label, value] : lines) {
        auto* row = new QWidget(figures_);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        // Stretch 1 gives the label the spare width and pushes the value to the end edge.
        h->addWidget(pos_ui::textLabel(label, 14, QFont::Normal, QColor(n::n500), row), 1);
        auto* v = pos_ui::textLabel(value, 14, QFont::DemiBold, QColor(n::n900), row);
        // Keeps a value, such as an amount with its unit, laid out left to right even when the
        // interface runs right to left.
        v->setLayoutDirection(Qt::LeftToRight);
        h->addWidget(v);
        figures->addWidget(row);
        // Keeps the text just shown: an order count of 12 is stored as its label followed by ":
        // 12".
        rows_ << label + QStringLiteral(": ") + value;
    }
}

QStringList ShiftClosedSummary::rows() const {
    return rows_;
}

QAbstractButton* ShiftClosedSummary::openNewButton() const {
    return openNewButton_;
}

}  // namespace kv
