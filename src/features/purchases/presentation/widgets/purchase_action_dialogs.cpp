/*
 * Runs the two forms that open over an order, one receiving goods on a line and one paying the
 * supplier, from the typed text to the handler that sends it. A submit judges the fields, takes
 * the values to send from the form's pin, adds the stamp of the first send and gives all of it to
 * the handler through the shared base. The form then waits, its text fields disabled, until the
 * caller reports the end: a success closes it, a failure goes to the pin. While values are pinned
 * the limits are not checked, and the figures shown can be replaced under an open form.
 */
#include "features/purchases/presentation/widgets/purchase_action_dialogs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/offline/queued_op.h"
#include "core/ui/action_buttons.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/drop_down.h"
#include "core/ui/labels.h"
#include "core/ui/load_area.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/payment_fields.h"
#include "core/ui/text_field.h"
#include "features/purchases/domain/purchase_order_sums.h"
#include "features/purchases/presentation/widgets/purchase_widgets.h"

namespace kv {
namespace {

// A title row: the icon in its tone, then the title.
QHBoxLayout* titleRow(std::string_view icon, const QString& title, const QColor& tone, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(ui::iconLabel(icon, 22, tone, parent));
    row->addWidget(ui::textLabel(title, 18, QFont::Bold, ui::color(ui::roles::onSurface), parent), 1);
    return row;
}

}  // namespace

// --- What both share ---------------------------------------------------------------------------

PurchaseActionDialog::PurchaseActionDialog(QWidget* host, Options options)
    : ui::Dialog(host, std::move(options)), requestId_(QueuedOp::newRequestId()) {}

void PurchaseActionDialog::handOn(const std::function<bool()>& send) {
    // Waiting before it is sent: an outcome may come before the handler returns.
    setWaiting(true);
    // An empty handler counts as one that sent nothing: the wait is undone and the dialog closes
    // as accepted, without passing through ended().
    if (!send || !send()) {
        setWaiting(false);
        accept();
    }
}

void PurchaseActionDialog::ended(bool failed, bool unconfirmed) {
    // Cleared before either way out, so the fields and the action work again when a failure leaves
    // the form open. What was typed is left as it was.
    setWaiting(false);
    if (!failed) {
        accept();
        return;
    }
    sendFailed(unconfirmed);
}

const QDateTime& PurchaseActionDialog::stampedAt() {
    // An invalid stamp means that nothing was sent yet. The stamp outlives a failed try: a form
    // first sent at 10:00 and tried again at 10:05 still carries 10:00.
    if (!stampedAt_.isValid()) stampedAt_ = QDateTime::currentDateTime();
    return stampedAt_;
}

void PurchaseActionDialog::addOutOfDateMark(QLayout* body, const QString& text) {
    outOfDate_ = ui::MarkLine::outOfDate(text, this);
    body->addWidget(outOfDate_);
}

void PurchaseActionDialog::showMayBeOutOfDate(bool shown) {
    // Does nothing in a dialog that has not added its mark.
    if (outOfDate_ && outOfDate_->setShown(shown)) relayoutLater();  // the card fits its content again
}

void PurchaseActionDialog::setWaiting(bool waiting) {
    waiting_ = waiting;
    if (action_) action_->setBusy(waiting);
    // The text fields are looked up at each call, so one that a subclass adds takes part without
    // being registered. The action button has to be given through setActionButton().
    for (ui::TextField* field : findChildren<ui::TextField*>()) field->setEnabled(!waiting);
}

// --- Receive one line --------------------------------------------------------------------------

PurchaseReceiveDialog::PurchaseReceiveDialog(QWidget* host, PurchaseOrderItem item,
                                             std::function<bool(PurchaseActionDialog&, Receipt)> received)
    : PurchaseActionDialog(host, {.title = {}, .width = 420}),
      item_(std::move(item)),
      received_(std::move(received)) {
    setObjectName(QStringLiteral("purchaseReceiveDialog"));
    QVBoxLayout* body = bodyLayout();
    body->setSpacing(10);
    const QColor blue = ui::color(ui::roles::tones::info.ink);
    body->addLayout(titleRow("inventory_2", kv::tr("po_receive_items"), blue, this));
    body->addWidget(ui::textLabel(item_.productName, 15, QFont::Bold, ui::color(ui::roles::onSurface), this));
    const QColor muted = ui::color(ui::roles::onSurfaceMuted);
    const double pending = item_.orderedQuantity - item_.receivedQuantity;
    body->addWidget(ui::textLabel(
        kv::tr("po_ordered") + QStringLiteral(": ") + purchasing::shownQuantity(item_.orderedQuantity), 13,
        QFont::Normal, muted, this));
    receivedLabel_ = ui::textLabel(receivedText(), 13, QFont::Normal, muted, this);
    receivedLabel_->setObjectName(QStringLiteral("alreadyReceived"));
    body->addWidget(receivedLabel_);
    pendingLabel_ = ui::textLabel(pendingText(), 13, QFont::DemiBold,
                                  ui::color(ui::roles::tones::warning.onContainer), this);
    pendingLabel_->setObjectName(QStringLiteral("pending"));
    body->addWidget(pendingLabel_);
    //% "What is still to come may be out of date: the back office may have counted goods that are not shown yet."
    addOutOfDateMark(body, kv::tr("pending_may_be_out_of_date"));

    body->addWidget(ui::fieldCaption(kv::tr("po_quantity_to_receive"), this));
    quantity_ = new ui::TextField(this);
    quantity_->setObjectName(QStringLiteral("receiveQuantity"));
    quantity_->setFilter([](const QString& typed) { return purchasing::leadingAmount(typed, 3); });
    // Only a hint to on-screen keyboards; the filter above is what limits the text.
    quantity_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A line that got more than was ordered has a negative rest, and the field then starts at 0:
    // 10 ordered and 12 received prefill 0, while the pending label works with the unclamped -2.
    quantity_->setText(purchasing::quantityText(std::max(0.0, pending)));
    body->addWidget(quantity_);

    receive_ = ui::addCancelAndAction(this, blue, "add", kv::tr("receive_po"), [this] { submit(); });
    receive_->setObjectName(QStringLiteral("receiveButton"));
    setActionButton(receive_);
    // Return takes the same path as the button, so submit() also turns away a key press made while
    // a send is waiting.
    connect(quantity_, &QLineEdit::returnPressed, this, [this] { submit(); });
}

QString PurchaseReceiveDialog::receivedText() const {
    return kv::tr("po_already_received") + QStringLiteral(": ") +
           purchasing::shownQuantity(item_.receivedQuantity);
}

QString PurchaseReceiveDialog::pendingText() const {
    return kv::tr("po_pending") + QStringLiteral(": ") +
           purchasing::shownQuantity(item_.orderedQuantity - item_.receivedQuantity);
}

void PurchaseReceiveDialog::showItem(const PurchaseOrderItem& item) {
    // This replaces what the next unpinned try is judged against, not only the labels. The
    // quantity typed stays, even when it is now more than what is pending.
    item_ = item;
    receivedLabel_->setText(receivedText());
    pendingLabel_->setText(pendingText());
}

// True means that the quantity went to the handler, even when the handler sent nothing and the
// dialog closed; false means that the form was waiting or the quantity was refused.
bool PurchaseReceiveDialog::submit() {
    if (isWaiting()) return false;
    bool ok = false;
    const double quantity = quantity_->text().trimmed().toDouble(&ok);
    // A quantity the back office may have counted goes again as it was sent: it is not judged again
    // (what is still to come, read since, may already count it).
    if (!pin_.pinned()) {
        // Text that does not parse is judged as 0, so an emptied field is refused just as a typed
        // 0 is.
        if (const auto problem = purchasing::receiptProblem(item_, ok ? quantity : 0)) {
            problem_ = *problem;
            ui::postToneNotice(this, problem_, ui::roles::NoticeTone::error);
            return false;
        }
    }
    // The -1 stands for text that does not parse. It gets here only while a quantity is pinned,
    // and then merely differs from it: with 5 pinned and the field emptied, 5 goes again with
    // `changed` set.
    const FormPin<double>::Send send = pin_.send(ok ? quantity : -1);
    const Receipt receipt{.quantity = send.values, .receivedAt = stampedAt(), .changed = send.changed};
    // handOn() calls this before it returns, which is why the local receipt can be captured by
    // reference.
    handOn([this, &receipt] { return received_ && received_(*this, receipt); });
    return true;
}

// --- Pay the supplier --------------------------------------------------------------------------

PurchasePaymentDialog::PurchasePaymentDialog(QWidget* host, Money due, const QString& dueText,
                                             const QString& currency,
                                             std::function<bool(PurchaseActionDialog&, Payment)> paid)
    : PurchaseActionDialog(host, {.title = {}, .width = 440}), due_(due), paid_(std::move(paid)) {
    setObjectName(QStringLiteral("purchasePaymentDialog"));
    QVBoxLayout* body = bodyLayout();
    body->setSpacing(10);
    const QColor green = ui::color(ui::roles::tones::success.ink);
    body->addLayout(titleRow("payments", kv::tr("add_payment_po"), green, this));
    dueLabel_ = ui::textLabel({}, 14, QFont::DemiBold, ui::color(ui::roles::onSurfaceMuted), this);
    dueLabel_->setObjectName(QStringLiteral("paymentDue"));
    showDue(due, dueText);
    body->addWidget(dueLabel_);
    addOutOfDateMark(body, kv::tr("balance_may_be_out_of_date"));

    std::vector<std::pair<QString, QString>> methods;
    for (const QString& code : purchasing::paymentMethods())
        methods.emplace_back(code, purchasing::methodLabel(code));
    const ui::PaymentFields fields = ui::addPaymentFields(body, this, currency, methods);
    amount_ = fields.amount;
    // Two decimals, as the amount is judged in cents: 1250.5 due starts as 1250.50, which passes
    // the check as it stands.
    amount_->setText(QString::number(due.toDouble(), 'f', 2));
    method_ = fields.method;

    body->addWidget(ui::fieldCaption(kv::tr("po_reference_optional"), this));
    reference_ = new ui::TextField(this);
    reference_->setObjectName(QStringLiteral("paymentReference"));
    reference_->setPlaceholderText(kv::tr("po_reference_hint"));
    body->addWidget(reference_);

    pay_ = ui::addCancelAndAction(this, green, "payments", kv::tr("add_payment_po"), [this] { submit(); });
    pay_->setObjectName(QStringLiteral("addPaymentButton"));
    setActionButton(pay_);
}

void PurchasePaymentDialog::showDue(Money due, const QString& dueText) {
    // Moves the limit for the next unpinned try along with the label; the amount typed is left
    // alone.
    due_ = due;
    dueLabel_->setText(kv::tr("po_due_short") + QStringLiteral(": ") +
                       purchasing::amountInText(dueText, QGuiApplication::layoutDirection()));
}

QString PurchasePaymentDialog::dueText() const {
    return dueLabel_->text();
}

bool PurchasePaymentDialog::submit() {
    if (isWaiting()) return false;
    bool ok = false;
    const double typedAmount = amount_->text().trimmed().toDouble(&ok);
    // In cents, as it is shown and sent.
    const std::optional<Money> amount =
        ok && typedAmount > 0 ? Money::tryFromDouble(typedAmount) : std::nullopt;
    // A payment the back office may have taken goes again as it was sent: it is not judged again
    // (what is due, read since, may already count it).
    if (!pin_.pinned()) {
        // There is no amount when the text does not parse, when it is zero or less, or when
        // tryFromDouble() gives nothing for it.
        if (!amount) {
            problem_ = kv::tr("enter_valid_amount");
        } else if (*amount > due_) {
            // Paying exactly what is due passes: with 80.00 due, 80.00 goes on and 80.01 is
            // refused.
            problem_ = kv::tr("amount_exceeds_balance");
        }
        if (!amount || *amount > due_) {
            ui::postToneNotice(this, problem_, ui::roles::NoticeTone::error);
            return false;
        }
    }
    // The reference goes as typed; an empty field is none.
    const QString typed = reference_->text();
    // An empty method is turned into cash before the pin sees it, so the pin compares what would
    // really be sent.
    const FormPin<Entered>::Send send =
        pin_.send({.amount = amount,
                   .method = method_->value().isEmpty() ? QStringLiteral("cash") : method_->value(),
                   .reference = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed)});
    // Unpinned, the check above guarantees an amount; pinned, the values are the ones first sent,
    // which passed that check. The zero is therefore not an amount that goes out.
    Payment payment{.amount = send.values.amount.value_or(Money()),
                    .method = send.values.method,
                    .reference = send.values.reference,
                    .paidAt = stampedAt(),
                    .changed = send.changed};
    handOn([this, &payment] { return paid_ && paid_(*this, std::move(payment)); });
    return true;
}

}  // namespace kv
