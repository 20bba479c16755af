/*
 * Builds the close-register form and keeps its figures in step with each other. The constructor
 * lays out the widgets, fills the count with expectedAmount(), connects the signals and then draws
 * the summary and the difference once by hand. From then on, typing leads to updateDifference(), a
 * new terminal summary goes through setSummary(), which refreshes every dependent part, and a
 * back-office summary touches the warning alone. expectedAmount() is the shared base of the
 * prefilled count, the difference line and the warning, so whatever changes summary_ must refresh
 * all three. confirm() passes the count and notes to onClose_ and leaves the dialog open.
 */
#include "features/selling/presentation/dialogs/close_register_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/icon.h"
#include "core/ui/key_guard.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/selling/presentation/dialogs/register_colors.h"
#include "features/selling/presentation/logic/checkout_form.h"
#include "features/selling/presentation/logic/register_figures.h"

namespace kv {
namespace {

namespace n = ui::tokens::neutral;
using register_form::money;

ui::Dialog::Options closeOptions() {
    ui::Dialog::Options o;
    o.width = 520;
    o.padding = {24, 24, 24, 20};
    return o;
}

QLabel* heading(const QString& text, QWidget* parent) {
    return pos_ui::textLabel(text, 14, QFont::DemiBold, QColor(n::n700), parent);
}

// A payment method's name in upper case; a code the checkout does not offer stays as it is.
QString methodName(const QString& code) {
    // The summary brings bare method codes, so the display name is looked up in the list the
    // checkout offers and translated on each call.
    for (const PayMethod& method : payMethods()) {
        if (method.code == code) return kv::tr(method.nameKey).toUpper();
    }
    // For example, a code "voucher" that payMethods() does not list is shown as "VOUCHER", so its
    // row still has a label.
    return code.toUpper();
}

}  // namespace

CloseRegisterDialog::CloseRegisterDialog(QWidget* host, Shift shift, std::optional<ShiftSummary> summary,
                                         QString currency, OnClose onClose)
    : ui::Dialog(host, closeOptions()),
      shift_(std::move(shift)),
      summary_(std::move(summary)),
      currency_(std::move(currency)),
      onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("CloseRegisterDialog"));
    QWidget* body = card();
    auto* column = bodyLayout();
    column->setSpacing(14);

    // Header: padlock, title and cashier, close button.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* badge =
        new ui::Surface(ui::withOpacity(register_colors::orange(), 0.12), Qt::transparent, 12, body);
    badge->setObjectName(QStringLiteral("closeBadge"));
    badge->setFixedSize(44, 44);
    auto* badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(pos_ui::iconLabel("lock", 24, register_colors::orange(), badge), 0,
                           Qt::AlignCenter);
    header->addWidget(badge, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(pos_ui::textLabel(kv::tr("close_register"), 20, QFont::Bold, QColor(n::n900), body));
    // The cashier's name is optional; without one the title stands alone and no empty label takes
    // up space.
    if (shift_.cashierName) {
        auto* cashier = pos_ui::textLabel(*shift_.cashierName, 13, QFont::Normal, QColor(n::n500), body);
        cashier->setObjectName(QStringLiteral("cashierName"));
        titles->addWidget(cashier);
    }
    header->addLayout(titles, 1);
    close_ = new ui::Button(ui::Button::Variant::Icon, {}, "close", body);
    close_->setObjectName(QStringLiteral("closeButton"));
    connect(close_, &QAbstractButton::clicked, this, [this] { reject(); });
    header->addWidget(close_, 0, Qt::AlignTop);
    column->addLayout(header);

    summaryArea_ = new QWidget(body);
    summaryArea_->setObjectName(QStringLiteral("summaryArea"));
    // Passing the widget to the layout installs it there. rebuildSummary() fetches it back through
    // layout() and fills it, so the area stays empty until then.
    new QVBoxLayout(summaryArea_);
    summaryArea_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(summaryArea_);

    column->addWidget(heading(kv::tr("count_cash_drawer_label"), body));
    auto* box = new ui::Surface(QColor(n::n50), QColor(n::n200), 12, body);
    box->setObjectName(QStringLiteral("countBox"));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(18, 6, 14, 6);
    boxRow->addWidget(pos_ui::textLabel(currency_, 20, QFont::DemiBold, QColor(n::n500), box));
    counted_ = new ui::NumberField(2, box);
    counted_->setObjectName(QStringLiteral("countedAmount"));
    counted_->setPlaceholderText(QStringLiteral("0.00"));
    counted_->setFont(ui::sizedFont(font(), 30, QFont::Bold));
    ui::makeBare(counted_, QColor(n::n900));
    counted_->setMinimumHeight(50);
    boxRow->addWidget(counted_, 1);
    // The alignment depends on the layout direction, so changeEvent() applies it again when the
    // direction flips.
    pos_ui::alignAmountToEnd(counted_);
    column->addWidget(box);

    auto* differenceRow = new QHBoxLayout;
    differenceRow->setSpacing(8);
    differenceIcon_ = new ui::PlainLabel(body);
    differenceIcon_->setFixedSize(20, 20);
    differenceRow->addWidget(differenceIcon_);
    // Text and colour here are only a start; updateDifference() sets both, and the icon, before
    // the constructor ends.
    difference_ = pos_ui::textLabel({}, 15, QFont::DemiBold, register_colors::green(), body);
    difference_->setObjectName(QStringLiteral("differenceLine"));
    differenceRow->addWidget(difference_, 1);
    column->addLayout(differenceRow);

    serverWarning_ = pos_ui::textLabel({}, 13, QFont::Medium, register_colors::orange(), body);
    serverWarning_->setObjectName(QStringLiteral("serverWarning"));
    serverWarning_->setWordWrap(true);
    // The label's hidden flag doubles as the record of whether a warning is in force:
    // updateServerWarning() and serverWarningText() both read it, so it has to start hidden.
    serverWarning_->hide();
    column->addWidget(serverWarning_);

    notes_ = new QPlainTextEdit(body);
    notes_->setObjectName(QStringLiteral("notes"));
    notes_->setPlaceholderText(kv::tr("notes_optional_hint"));
    // Tab moves on to the next control instead of putting a tab character into the notes.
    notes_->setTabChangesFocus(true);
    // Room for two lines of text plus 22 pixels around them; with a line spacing of 17 the box is
    // 2 * 17 + 22 = 56 pixels high. Longer notes scroll inside it.
    notes_->setFixedHeight(2 * notes_->fontMetrics().lineSpacing() + 22);
    ui::setTextBoxLook(notes_, ui::color(ui::roles::surface), QColor(n::n900), QColor(n::n300), 8,
                       {8, 4, 8, 4});
    column->addWidget(notes_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    cancel_ = new ui::Button(ui::Button::Variant::Outlined, kv::tr("cancel"), {}, body);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setControlHeight(48);
    cancel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(cancel_, &QAbstractButton::clicked, this, [this] { reject(); });
    confirm_ = new ui::Button(ui::Button::Variant::Filled, kv::tr("close_register"), "lock", body);
    confirm_->setObjectName(QStringLiteral("confirmCloseButton"));
    confirm_->setControlHeight(48);
    confirm_->setColors({.ground = register_colors::orange(), .ink = Qt::white});
    confirm_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(confirm_, &QAbstractButton::clicked, this, [this] { confirm(); });
    // The stretch factors 1 and 2 give the confirm button about twice the width of the cancel
    // button.
    buttons->addWidget(cancel_, 1);
    buttons->addWidget(confirm_, 2);
    column->addLayout(buttons);

    // The count is filled in before the signals are connected, so this first text does not run the
    // handlers below; the two calls after the connections do that work instead.
    counted_->setText(register_form::amountText(expectedAmount()));
    // textEdited comes only from the user's own editing, not from setText(), so filling the field
    // from code leaves countTyped_ false. textChanged, connected next, comes from both, which
    // keeps the difference right either way.
    connect(counted_, &QLineEdit::textEdited, this, [this] { countTyped_ = true; });
    connect(counted_, &QLineEdit::textChanged, this, [this] { updateDifference(); });
    connect(counted_, &QLineEdit::returnPressed, this, [this] { confirm(); });
    rebuildSummary();
    updateDifference();

    // Keys typed for what was on screen before (the Enter that unlocked the lock over it) never close
    // the register; the count takes the keyboard as the form appears.
    ui::guardKeys(this, counted_);
}

QAbstractButton* CloseRegisterDialog::confirmButton() const {
    return confirm_;
}
QAbstractButton* CloseRegisterDialog::cancelButton() const {
    return cancel_;
}
QAbstractButton* CloseRegisterDialog::closeButton() const {
    return close_;
}

// Takes a fresh terminal summary, or none, which makes the opening amount the expected cash again.
// summary_ is replaced first because all the steps after it read it, directly or through
// expectedAmount().
void CloseRegisterDialog::setSummary(std::optional<ShiftSummary> summary) {
    summary_ = std::move(summary);
    rebuildSummary();
    // Until the cashier types a count, the count is the expected cash as it now stands, still selected
    // if it was, so that the first key typed replaces it.
    if (!countTyped_) {
        // The selection has to be read before setText(), which clears it. An empty field does not
        // count as selected.
        const bool selected = counted_->hasSelectedText() && counted_->selectedText() == counted_->text();
        counted_->setText(register_form::amountText(expectedAmount()));
        if (selected) counted_->selectAll();
    }
    // Needed even though textChanged also leads here: when the cashier has typed a count, or the
    // new figure gives the same text, the field does not change and no signal comes, yet the
    // expected cash may have moved.
    updateDifference();
    // The warning compares against the terminal's expected cash, so a new summary can make it
    // appear, disappear or stay.
    updateServerWarning();
}

// Keeps the back office's summary for the comparison only; the count, the expected cash and the
// summary card stay as they are. Passing none takes the warning away.
void CloseRegisterDialog::setServerSummary(std::optional<ShiftSummary> summary) {
    serverSummary_ = std::move(summary);
    updateServerWarning();
}

// The label keeps its last text while hidden, so the flag decides. isHidden() is used because
// isVisible() would also be false while the dialog itself is not on screen.
QString CloseRegisterDialog::serverWarningText() const {
    return serverWarning_->isHidden() ? QString() : serverWarning_->text();
}

void CloseRegisterDialog::updateServerWarning() {
    // The back office's figure is put in the place of a count and compared with the terminal's, so
    // the same rounding rules apply as for the drawer. Both over and short count as a difference:
    // 120 there against 100 here warns, and so does 80 against 100. Without a back-office summary
    // differs is false.
    const bool differs =
        serverSummary_ && register_form::compareCount(serverSummary_->expectedCash, expectedAmount()).kind !=
                              register_form::CountDifference::Kind::balanced;
    if (differs) {
        //% "The back office expects %1"
        serverWarning_->setText(
            kv::tr("server_expected_cash_differs").arg(money(serverSummary_->expectedCash, currency_)));
    }
    // The two are equal exactly when the label is in the wrong state: a difference while hidden,
    // or none while shown. Only then is the visibility switched and the dialog laid out again.
    if (differs == serverWarning_->isHidden()) {
        serverWarning_->setVisible(differs);
        relayout();
    }
}

double CloseRegisterDialog::actualAmount() const {
    return register_form::amountOrZero(counted_->text());
}

// Without a summary the drawer is taken to hold just the opening float: a shift opened with 100
// expects 100.
double CloseRegisterDialog::expectedAmount() const {
    return summary_ ? summary_->expectedCash : shift_.openingAmount;
}

QString CloseRegisterDialog::differenceText() const {
    return difference_->text();
}

// Reads the rows back from the widgets by object name, so headings are left out. The label and
// value at the same index belong together because row() in rebuildSummary() creates them as a pair
// under one parent. With no summary the list is empty.
QStringList CloseRegisterDialog::summaryRows() const {
    QStringList rows;
    const auto labels = summaryArea_->findChildren<QLabel*>(QStringLiteral("rowLabel"));
    const auto values = summaryArea_->findChildren<QLabel*>(QStringLiteral("rowValue"));
    for (qsizetype i = 0; i < labels.size() && i < values.size(); ++i)
        rows << labels[i]->text() + QStringLiteral(": ") + values[i]->text();
    return rows;
}

void CloseRegisterDialog::confirm() {
    // An Enter or click that arrives after the dialog has ended must not report a count. confirm()
    // does not end the dialog itself; that is up to the owner of onClose_.
    if (isFinished()) return;
    if (onClose_) onClose_(actualAmount(), register_form::trimmedOrNone(notes_->toPlainText()));
}

void CloseRegisterDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) pos_ui::alignAmountToEnd(counted_);
    // The warning's text is built from a translation, so it is composed again in the new language
    // while its visibility follows the same comparison as before.
    if (event->type() == QEvent::LanguageChange) updateServerWarning();
    ui::Dialog::changeEvent(event);
}

// Throws the old summary away and builds a new one from summary_, so optional rows need no
// separate updating.
void CloseRegisterDialog::rebuildSummary() {
    auto* area = summaryArea_->layout();
    // takeAt() hands over the layout item but not its widget, so both are deleted, the widget
    // first because it is reached through the item. Deleting the block at once also removes its
    // labels before summaryRows() can find them.
    while (QLayoutItem* item = area->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A hidden area takes no space in the column, so the form closes up around it.
    if (!summary_) {
        summaryArea_->hide();
        relayout();
        return;
    }
    const ShiftSummary& s = *summary_;
    const ui::ColorScheme& scheme = ui::currentScheme();

    auto* block = new QWidget(summaryArea_);
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(12);

    auto* card = new ui::Surface(QColor(n::n50), QColor(n::n200), 12, block);
    card->setObjectName(QStringLiteral("summaryCard"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 14, 16, 14);
    cardColumn->setSpacing(8);
    cardColumn->addWidget(heading(kv::tr("shift_summary_title"), card));

    // Adds one label and value line. An invalid colour, which the callers pass as {}, means the
    // default dark ink; bold strengthens both the label and the value. The object names set here
    // are what summaryRows() searches for.
    auto row = [&](QWidget* parent, QVBoxLayout* into, const QString& label, const QString& value, bool bold,
                   const QColor& color) {
        auto* line = new QHBoxLayout;
        auto* l =
            pos_ui::textLabel(label, 13, bold ? QFont::DemiBold : QFont::Normal, QColor(n::n500), parent);
        l->setObjectName(QStringLiteral("rowLabel"));
        auto* v = pos_ui::textLabel(value, 14, bold ? QFont::Bold : QFont::Medium,
                                    color.isValid() ? color : QColor(n::n900), parent);
        v->setObjectName(QStringLiteral("rowValue"));
        // Amounts read left to right in Arabic too.
        v->setLayoutDirection(Qt::LeftToRight);
        line->addWidget(l, 1);
        line->addWidget(v);
        into->addLayout(line);
    };
    //% "%n min"
    const QString minutes = kv::tr("duration_minutes", s.durationMinutes);
    row(card, cardColumn, kv::tr("duration_label"), minutes, false, {});
    row(card, cardColumn, kv::tr("orders_count_label"), QString::number(s.orderCount), false, {});
    cardColumn->addWidget(pos_ui::hairline(card, QColor(n::n200)));
    row(card, cardColumn, kv::tr("opening_float_label"), money(s.openingAmount, currency_), false, {});
    row(card, cardColumn, kv::tr("cash_sales_label"), QStringLiteral("+") + money(s.cashSales, currency_),
        false, register_colors::green());
    // Refunds, drops and payouts get a row only when above zero. The minus sign is put in front of
    // a positive amount: cash refunds of 20 show as "-" followed by 20 in the shift's currency.
    if (s.cashRefunds > 0)
        row(card, cardColumn, kv::tr("cash_refunds_label"),
            QStringLiteral("-") + money(s.cashRefunds, currency_), false, register_colors::red());
    if (s.cashDrops > 0)
        row(card, cardColumn, kv::tr("cash_drops_label"), QStringLiteral("-") + money(s.cashDrops, currency_),
            false, register_colors::orange());
    if (s.cashPayouts > 0)
        row(card, cardColumn, kv::tr("cash_payouts_label"),
            QStringLiteral("-") + money(s.cashPayouts, currency_), false, register_colors::orange());
    cardColumn->addWidget(pos_ui::hairline(card, QColor(n::n200)));
    // The expected cash is shown as the summary gives it; it is not added up from the rows above.
    row(card, cardColumn, kv::tr("expected_cash_label"), money(s.expectedCash, currency_), true, {});
    row(card, cardColumn, kv::tr("total_sales_label"), money(s.totalSales, currency_), true, scheme.primary);
    blockColumn->addWidget(card);

    // With no orders by method the whole section is left out, heading included.
    if (!s.ordersByPaymentMethod.empty()) {
        auto* methods = new QWidget(block);
        auto* methodsColumn = new QVBoxLayout(methods);
        methodsColumn->setContentsMargins(4, 0, 4, 0);
        methodsColumn->setSpacing(6);
        methodsColumn->addWidget(heading(kv::tr("by_payment_method_label"), methods));
        // The count goes in as the translation is fetched and the name afterwards through arg(),
        // so a method named CASH with 3 orders reads "CASH (3)".
        for (const auto& [method, figures] : s.ordersByPaymentMethod) {
            //% "%1 (%n)"
            row(methods, methodsColumn, kv::tr("name_with_count", figures.count).arg(methodName(method)),
                money(figures.total, currency_), false, {});
        }
        blockColumn->addWidget(methods);
    }
    area->addWidget(block);
    // An earlier rebuild without a summary may have hidden the area.
    summaryArea_->show();
    relayout();
}

// Compares the count with the expected cash and sets text, colour and icon together from that one
// result. The starting values stand for a balanced drawer: 100 counted against 100 stays green
// with the check mark, 95 turns red with the down arrow, 105 blue with the up arrow.
void CloseRegisterDialog::updateDifference() {
    const auto result = register_form::compareCount(actualAmount(), expectedAmount());
    QColor color = register_colors::green();
    std::string_view icon = "check_circle";
    if (result.kind == register_form::CountDifference::Kind::over) {
        color = register_colors::blue();
        icon = "arrow_upward";
    } else if (result.kind == register_form::CountDifference::Kind::shortBy) {
        color = register_colors::red();
        icon = "arrow_downward";
    }
    difference_->setText(result.text(currency_));
    pos_ui::setLabelColor(difference_, color);
    // The pixmap is drawn for the screen's pixel ratio, so the 20-pixel icon stays sharp on dense
    // displays.
    differenceIcon_->setPixmap(ui::icon::pixmap(icon, 20, color, devicePixelRatioF()));
}

}  // namespace kv
