#include "features/selling/presentation/widgets/shift_closed_summary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/ui/button.h"
#include "core/ui/card.h"
#include "core/ui/theme.h"
#include "core/util/number_format.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/selling/presentation/logic/register_figures.h"

namespace kv {

namespace n = ui::tokens::neutral;

namespace {

// Amounts here are always written with " DH".
QString dh(double amount) {
    return formatFixed(amount, 2) + QStringLiteral(" DH");
}

}  // namespace

ShiftClosedSummary::ShiftClosedSummary(std::optional<ShiftSummary> summary,
                                       std::function<void()> openNewRegister, QWidget* parent)
    : QWidget(parent), openNew_(std::move(openNewRegister)) {
    setObjectName(QStringLiteral("ShiftClosedSummary"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ShiftClosedSummary { background: %1; }").arg(QColor(n::n100).name()));
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    constexpr int room = 24;
    auto* card = new ui::Card({.ground = Qt::white,
                               .border = QColor(n::n200),
                               .radius = 20,
                               .shadow = QColor::fromRgba(0x1F000000),
                               .shadowBlur = 16,
                               .shadowOffsetY = 6,
                               .shadowRoom = room},
                              this);
    card->setFixedWidth(480 + 2 * room);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(32, 32, 32, 28);
    column->setSpacing(0);

    const QColor green(0xFF16A34A);
    auto* badge = new QWidget(card);
    badge->setObjectName(QStringLiteral("doneBadge"));
    badge->setFixedSize(72, 72);
    badge->setAttribute(Qt::WA_StyledBackground);
    badge->setStyleSheet(
        QStringLiteral("#doneBadge { background: %1; border-radius: 36px; }").arg(QColor(0xFFDCFCE7).name()));
    auto* badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(pos_ui::iconLabel("check_circle", 40, green, badge), 0, Qt::AlignCenter);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    auto* title =
        pos_ui::textLabel(QStringLiteral("Register Closed"), 22, QFont::Bold, QColor(n::n900), card);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(8);
    auto* text = pos_ui::textLabel(QStringLiteral("Shift has been successfully closed."), 14, QFont::Normal,
                                   QColor(n::n500), card);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);

    figures_ = new QWidget(card);
    auto* figuresColumn = new QVBoxLayout(figures_);
    figuresColumn->setContentsMargins(0, 20, 0, 0);
    figuresColumn->setSpacing(10);
    column->addWidget(figures_);
    column->addSpacing(24);

    openNewButton_ =
        new ui::Button(ui::Button::Variant::Filled, QStringLiteral("Open New Register"), "add", card);
    openNewButton_->setObjectName(QStringLiteral("openNewRegisterButton"));
    openNewButton_->setControlHeight(48);
    openNewButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(openNewButton_, &QAbstractButton::clicked, this, [this] {
        if (openNew_) openNew_();
    });
    column->addWidget(openNewButton_);
    // Centred by stretches, not by alignment, so the card's height follows its own width.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(card);
    centred->addStretch(1);
    outer->addLayout(centred);
    outer->addStretch(1);
    setSummary(std::move(summary));
}

void ShiftClosedSummary::setSummary(std::optional<ShiftSummary> summary) {
    auto* figures = figures_->layout();
    while (QLayoutItem* item = figures->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    rows_.clear();
    figures_->setVisible(summary.has_value());
    if (!summary) return;
    figures->addWidget(pos_ui::hairline(figures_, QColor(n::n200)));
    const std::pair<QString, QString> lines[] = {
        {QStringLiteral("Duration"), register_form::durationText(summary->durationMinutes)},
        {QStringLiteral("Total Orders"), QString::number(summary->orderCount)},
        {QStringLiteral("Total Sales"), dh(summary->totalSales)},
        {QStringLiteral("Expected Cash"), dh(summary->expectedCash)},
        {QStringLiteral("Cash Drops"), dh(summary->cashDrops)},
        {QStringLiteral("Transactions"), QString::number(summary->transactionCount)},
    };
    for (const auto& [label, value] : lines) {
        auto* row = new QWidget(figures_);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(pos_ui::textLabel(label, 14, QFont::Normal, QColor(n::n500), row), 1);
        auto* v = pos_ui::textLabel(value, 14, QFont::DemiBold, QColor(n::n900), row);
        v->setLayoutDirection(Qt::LeftToRight);
        h->addWidget(v);
        figures->addWidget(row);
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
