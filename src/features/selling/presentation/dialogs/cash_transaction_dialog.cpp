/*
 * Collects a cash movement (type, amount and optional description) and passes it to a callback
 * once. The two chips act as one choice: a click goes to setType(), which stores the type and
 * brings both chips and the hint into line with it. Enter in either field and the Record button
 * all lead to submit(), which keeps the dialog open on a bad amount and otherwise calls the
 * callback before closing. Cancelling closes without calling it.
 */
#include "features/selling/presentation/dialogs/cash_transaction_dialog.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/icon.h"
#include "core/ui/key_guard.h"
#include "core/ui/notice_queue.h"
#include "core/ui/painting.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/selling/presentation/dialogs/register_colors.h"
#include "features/selling/presentation/logic/register_figures.h"

namespace kv {

namespace n = ui::tokens::neutral;

// One of the two type chips: tinted and outlined in its colour when chosen, grey otherwise.
class CashTypeChip : public QAbstractButton {
public:
    // The icon name is kept as a view, so its characters must outlive the chip; the string
    // literals passed by the dialog do.
    CashTypeChip(QString label, std::string_view icon, QColor color, QWidget* parent)
        : QAbstractButton(parent), icon_(icon), color_(std::move(color)) {
        setText(std::move(label));
        // Checkable only so that isChecked() can drive the painting. A click also toggles the chip
        // by itself, and setType() then sets the proper state.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(76);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        const QColor ink = on ? color_ : QColor(n::n500);
        const qreal border = on ? 2 : 1;
        // A pen draws centred on its path, so the box is inset by half the border: 1 for the
        // chosen chip's width of 2, 0.5 for a width of 1. Without this the outer half of the
        // outline would be cut off at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        p.setPen(QPen(on ? color_ : QColor(n::n300), border));
        p.setBrush(on ? ui::withOpacity(color_, 0.10) : QColor(n::n50));
        p.drawRoundedRect(box, 12, 12);
        // Centres the 26-wide icon: in a chip 200 wide it runs from 87 to 113. It ends at 38 from
        // the top, leaving a gap of 4 before the label's band, which runs from 42 to 66 within the
        // fixed height of 76.
        const QRectF glyph(width() / 2.0 - 13, 12, 26, 26);
        ui::icon::paint(p, icon_, glyph, ink, layoutDirection());
        p.setPen(ink);
        p.setFont(ui::sizedFont(font(), 14, on ? QFont::DemiBold : QFont::Normal));
        // The band is inset by 4 on each side, so the label stays clear of the outline.
        ui::drawTextLine(p, QRectF(4, 42, width() - 8, 24), Qt::AlignHCenter | Qt::AlignVCenter, text());
    }

private:
    std::string_view icon_;
    QColor color_;
};

namespace {

ui::Dialog::Options cashOptions() {
    ui::Dialog::Options o;
    o.width = 460;
    return o;
}

// A caption above a field.
QLabel* fieldLabel(const QString& text, QWidget* parent) {
    return pos_ui::textLabel(text, 13, QFont::Medium, QColor(n::n600), parent);
}

}  // namespace

// The constructor body must read currency_ and onSubmit_, since the parameters of those names have
// been moved from.
CashTransactionDialog::CashTransactionDialog(QWidget* host, QString currency, OnSubmit onSubmit)
    : ui::Dialog(host, cashOptions()), currency_(std::move(currency)), onSubmit_(std::move(onSubmit)) {
    setObjectName(QStringLiteral("CashTransactionDialog"));
    QWidget* body = card();
    auto* column = bodyLayout();
    column->setSpacing(12);

    column->addWidget(
        pos_ui::textLabel(kv::tr("cash_transaction_title"), 20, QFont::Bold, QColor(n::n900), body));

    auto* chips = new QHBoxLayout;
    chips->setSpacing(12);
    drop_ = new CashTypeChip(kv::tr("cash_drop_label"), "move_to_inbox", register_colors::blue(), body);
    drop_->setObjectName(QStringLiteral("dropChip"));
    payout_ = new CashTypeChip(kv::tr("cash_payout_label"), "payments", register_colors::orange(), body);
    payout_->setObjectName(QStringLiteral("payoutChip"));
    // Clicking the chip already chosen would uncheck it, leaving none selected; setType() checks
    // it again.
    connect(drop_, &QAbstractButton::clicked, this, [this] { setType(QStringLiteral("drop")); });
    connect(payout_, &QAbstractButton::clicked, this, [this] { setType(QStringLiteral("payout")); });
    chips->addWidget(drop_, 1);
    chips->addWidget(payout_, 1);
    column->addLayout(chips);

    // Created empty, since setType() fills in the text at the end of the constructor.
    hint_ = pos_ui::textLabel({}, 13, QFont::Normal, QColor(n::n500), body);
    hint_->setObjectName(QStringLiteral("typeHint"));
    hint_->setWordWrap(true);
    column->addWidget(hint_);

    //% "Amount (%1)"
    column->addWidget(fieldLabel(kv::tr("amount_in_currency").arg(currency_), body));
    amount_ = new ui::NumberField(2, body);
    amount_->setObjectName(QStringLiteral("cashAmount"));
    amount_->setLeadingIcon("payments");
    amount_->setPlaceholderText(QStringLiteral("0.00"));
    connect(amount_, &QLineEdit::returnPressed, this, [this] { submit(); });
    column->addWidget(amount_);

    column->addWidget(fieldLabel(kv::tr("description_optional_label"), body));
    description_ = new ui::TextField(body);
    description_->setObjectName(QStringLiteral("cashDescription"));
    description_->setLeadingIcon("notes");
    connect(description_, &QLineEdit::returnPressed, this, [this] { submit(); });
    column->addWidget(description_);

    cancel_ = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"));
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel_, &QAbstractButton::clicked, this, [this] { reject(); });
    record_ = new ui::Button(ui::Button::Variant::Filled, kv::tr("record"), "check");
    record_->setObjectName(QStringLiteral("recordButton"));
    connect(record_, &QAbstractButton::clicked, this, [this] { submit(); });
    addAction(cancel_);
    addAction(record_);

    // Shows the starting type on the chips and the hint. It has to wait until all three exist,
    // because setType() writes to each of them.
    setType(type_);
    // Keys typed for what was on screen before (the end of a scan) never record a movement; the
    // amount takes the keyboard as the form appears.
    ui::guardKeys(this, amount_);
}

// The chip is handed out as a plain QAbstractButton, which is enough to click it or read its
// checked state.
QAbstractButton* CashTransactionDialog::dropChip() const {
    return drop_;
}
QAbstractButton* CashTransactionDialog::payoutChip() const {
    return payout_;
}
QAbstractButton* CashTransactionDialog::recordButton() const {
    return record_;
}
QAbstractButton* CashTransactionDialog::cancelButton() const {
    return cancel_;
}

QString CashTransactionDialog::hintText() const {
    return hint_->text();
}

void CashTransactionDialog::setType(const QString& type) {
    // The constructor passes type_ itself, so this can be a self-assignment, which QString allows.
    type_ = type;
    // Any type other than "drop" is shown as a payout, while type_ keeps the text it was given.
    const bool drop = type_ == QLatin1String("drop");
    // setChecked() does not emit clicked, so updating the chips does not call back into setType().
    drop_->setChecked(drop);
    payout_->setChecked(!drop);
    hint_->setText(drop ? kv::tr("cash_drop_hint") : kv::tr("cash_payout_hint"));
}

void CashTransactionDialog::submit() {
    // Enter and the Record button can both fire for one entry; after the first accepted one the
    // rest are ignored, so a movement is not handed over twice.
    if (submitted_ || isFinished()) return;
    // None means the text is not a usable amount. The notice is posted and the form stays open
    // with its entries, and submitted_ is still false, so the user can correct the amount and try
    // again.
    const auto amount = register_form::validCashAmount(amount_->text());
    if (!amount) {
        ui::NoticeQueue::post(this, {.text = kv::tr("enter_valid_amount"), .owner = this});
        return;
    }
    // Set before the callback, so that a callback which leads back into submit() returns at once.
    submitted_ = true;
    // The type goes out as the stored word, not the translated chip label, and the description
    // passes through trimmedOrNone so that it can be absent.
    if (onSubmit_) onSubmit_(type_, *amount, register_form::trimmedOrNone(description_->text()));
    accept();
}

}  // namespace kv
