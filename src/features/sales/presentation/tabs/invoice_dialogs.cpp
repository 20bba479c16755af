/*
 * Holds two dialogs on one invoice: one takes a payment, the other shows the details and offers to
 * pay or print. The payment dialog checks the form against the invoice's balance, sends an event
 * to the bloc and waits for the outcome, which closes it or frees it for another try; the pinned
 * form and the request id carry over between tries. While its balance is marked as possibly out of
 * date, it also listens for the list being read again. The detail popup is built once from the
 * invoice it is given and leaves paying and printing to its callbacks.
 */
#include "features/sales/presentation/tabs/invoice_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/offline/queued_op.h"
#include "core/ui/action_buttons.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/detail_row.h"
#include "core/ui/drop_down.h"
#include "core/ui/labels.h"
#include "core/ui/load_area.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/payment_fields.h"
#include "core/ui/status_badge.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "features/sales/presentation/tabs/sales_notices.h"
#include "features/sales/presentation/tabs/sales_tab_figures.h"

namespace kv {
namespace {

using sales_tabs::priceText;

// A bar of `height` showing a share from 0 to 1 in a colour over a light track.
class ShareBar : public QWidget {
public:
    ShareBar(double share, QColor fill, QWidget* parent)
        : QWidget(parent), share_(share), fill_(std::move(fill)) {
        setFixedHeight(8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track = rect();
        // Half the height, so both the track and the filled part get fully round ends.
        const qreal radius = track.height() / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color(ui::roles::tones::neutral.container));
        p.drawRoundedRect(track, radius, radius);
        // Nothing paid leaves the bare track.
        if (share_ <= 0) return;
        QRectF filled = track;
        // A share of 0.25 on a track 200 wide fills 50.
        filled.setWidth(track.width() * share_);
        // The filled part starts at the left edge; in a right-to-left layout it is moved so that
        // it grows from the right.
        if (layoutDirection() == Qt::RightToLeft) filled.moveRight(track.right());
        p.setBrush(fill_);
        p.drawRoundedRect(filled, radius, radius);
    }

private:
    double share_;
    QColor fill_;
};

}  // namespace

// --- Payment ----------------------------------------------------------------------------------

PaymentDialog::PaymentDialog(QWidget* host, Invoice invoice, std::shared_ptr<InvoiceBloc> bloc,
                             QWidget* noticeHost)
    : ui::Dialog(host, {.title = kv::tr("record_payment_tip") + QStringLiteral(" — ") + invoice.invoiceNumber,
                        .width = 400 + 48}),
      invoice_(std::move(invoice)),
      bloc_(std::move(bloc)),
      noticeHost_(noticeHost),
      requestId_(QueuedOp::newRequestId()) {
    // The request id was made in the initialiser list, once for this dialog. Each try sent from
    // here carries it, so a repeated payment can be recognised as the same request.
    setObjectName(QStringLiteral("paymentDialog"));
    QVBoxLayout* body = bodyLayout();
    body->setSpacing(12);

    auto* box = new ui::Surface(ui::color(ui::roles::warningPale),
                                ui::color(ui::roles::tones::warning.border), 10, this);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 10, 12, 10);
    boxRow->addWidget(ui::iconLabel("info", 18, ui::color(ui::roles::tones::warning.ink), box));
    balance_ = ui::textLabel(balanceText(), 14, QFont::DemiBold,
                             ui::color(ui::roles::tones::warning.onContainer), box);
    balance_->setObjectName(QStringLiteral("balanceDue"));
    boxRow->addWidget(balance_, 1);
    body->addWidget(box);
    //% "This balance may be out of date: the back office may have taken a payment that is not shown yet."
    outOfDate_ = ui::MarkLine::outOfDate(kv::tr("balance_may_be_out_of_date"), this);
    body->addWidget(outOfDate_);
    // Opened from a list that may be out of date, it says so until a read succeeds.
    outOfDate_->setVisible(bloc_->mayBeOutOfDate());
    // Listening is needed only while the mark is shown; with figures known to be current the
    // invoice passed in is used as it is.
    if (bloc_->mayBeOutOfDate()) followTheListReadAgain();

    // The methods in their order, each shown by its translation.
    const char* const labels[] = {KV_TR_NOOP("cash"), KV_TR_NOOP("card"), KV_TR_NOOP("bank_transfer"),
                                  KV_TR_NOOP("check")};
    const std::vector<QString>& codes = sales_tabs::paymentMethods();
    std::vector<std::pair<QString, QString>> methods;
    // Labels and codes are matched by index, so they must keep the same order, and a new payment
    // method needs a label here as well: the loop runs over the codes and would read past the
    // labels otherwise.
    for (std::size_t i = 0; i < codes.size(); ++i) methods.emplace_back(codes[i], kv::tr(labels[i]));
    const ui::PaymentFields fields =
        ui::addPaymentFields(body, this, sl().get<AppSettings>()->currency(), methods);
    amount_ = fields.amount;
    method_ = fields.method;
    amount_->setPlaceholderText(invoice_.balanceDue.toString());
    // Only digits and points get in; a text with two points is judged (and refused) on Record.
    amount_->setFilter([](const QString& text) {
        // Runs on the text and drops everything else, signs and spaces included: "12.50 EUR"
        // becomes "12.50". It does not check the number's shape, so "1.2.3" passes through to
        // submit().
        QString kept;
        for (const QChar c : text) {
            if (c.isDigit() || c == QLatin1Char('.')) kept += c;
        }
        return kept;
    });

    record_ = ui::addCancelAndAction(this, ui::color(ui::roles::tones::success.ink), "payments",
                                     kv::tr("record_btn"), [this] { submit(); });
    record_->setObjectName(QStringLiteral("recordPayment"));
    // Enter does the same as the Record button; submit() itself ignores a second call while a
    // payment is under way.
    connect(amount_, &QLineEdit::returnPressed, this, [this] { submit(); });
}

PaymentDialog* PaymentDialog::present(QWidget* host, Invoice invoice, std::shared_ptr<InvoiceBloc> bloc,
                                      QWidget* noticeHost) {
    auto* dialog = new PaymentDialog(host, std::move(invoice), std::move(bloc), noticeHost);
    dialog->open();
    // Set after open(), when the field is on screen and can take the focus, so the user can type
    // the amount at once.
    dialog->amount_->setFocus();
    return dialog;
}

QString PaymentDialog::balanceText() const {
    return kv::tr("balance_due") + QStringLiteral(": ") + priceText(invoice_.balanceDue);
}

bool PaymentDialog::submit() {
    // Both the button and the Enter key lead here, so this keeps one payment from being sent twice
    // while its outcome is awaited.
    if (waiting_) return false;
    // Judged against the balance held now, which followTheListReadAgain may have replaced since
    // the dialog was opened.
    const sales_tabs::PaymentAmount read =
        sales_tabs::readPaymentAmount(amount_->text(), invoice_.balanceDue);
    using V = sales_tabs::PaymentAmount::Verdict;
    // A payment the back office may have taken goes again as it was sent: its amount is not judged
    // again (the balance read since may already count it).
    if (!pin_.pinned() && read.verdict == V::invalid) {
        ui::postToneNotice(this, kv::tr("enter_valid_amount_payment"), ui::roles::NoticeTone::error);
        return false;
    }
    // With 50.00 due, 60.00 is refused here and the message names the balance. As above, the check
    // is skipped for a pinned payment.
    if (!pin_.pinned() && read.verdict == V::exceedsBalance) {
        ui::postToneNotice(this,
                           kv::tr("amount_exceeds_balance") + QStringLiteral(" (") +
                               priceText(invoice_.balanceDue) + QLatin1Char(')'),
                           ui::roles::NoticeTone::error);
        return false;
    }
    const QString method = method_->value().isEmpty() ? QStringLiteral("cash") : method_->value();
    // An invalid amount gets this far only when the form is pinned, because the check above
    // returns otherwise. It is passed as -1.0, which no payment has, so it cannot be mistaken for
    // the amount first sent. From here on the code uses send.values and not the fields.
    const FormPin<Entered>::Send send =
        pin_.send({.amount = read.verdict == V::invalid ? -1.0 : read.amount, .method = method});
    // The host may have been destroyed since the dialog was made; the parent takes its place, and
    // the dialog itself is the last resort in the call below.
    QWidget* noticeHost = noticeHost_ ? noticeHost_.data() : parentWidget();
    // The amount that is really sent. If 20.00 went out first and the field now says 30.00, the
    // notice speaks of 20.00.
    const QString amount = priceText(send.values.amount);
    //% "Payment of %1 recorded as it was first sent; the changes to the form were not sent."
    const QString done = send.changed ? kv::tr("payment_recorded_as_first_sent").arg(amount)
                                      : kv::tr("payment_of") + QLatin1Char(' ') + amount + QLatin1Char(' ') +
                                            kv::tr("recorded");
    //% "Payment of %1 saved offline as it was first sent, to sync when connected; the changes to the form were not sent."
    const QString queued = send.changed ? kv::tr("payment_queued_as_first_sent").arg(amount) : QString();
    // The outcome is told in the host's window, also when the dialog was closed meanwhile; the
    // dialog closes once the payment is taken or kept offline, and stays for another try after a
    // failure.
    QPointer<PaymentDialog> self(this);
    // The order matters: the form is locked and the outcome handler is in place before the event
    // is added, so an outcome that comes at once is not missed.
    setWaiting(true);
    // A list read during the send must not change the balance or the mark under a payment in
    // progress; the handler below starts listening again after a failure if the mark is shown.
    readAgain_.cancel();
    sales_tabs::noticePayment(noticeHost ? noticeHost : this, *bloc_, done, queued,
                              [self](const InvoiceState& outcome) {
                                  // The dialog can be gone by the time the outcome arrives, so the
                                  // pointer is checked before anything is touched.
                                  if (!self) return;
                                  self->setWaiting(false);
                                  // Anything but a failure closes the dialog, and that includes a
                                  // payment kept offline.
                                  if (outcome.kind != DocumentKind::failed) {
                                      self->accept();
                                      return;
                                  }
                                  // Tells the pin whether the outcome is unknown. If it is, the
                                  // back office may hold the payment already, so the next try has
                                  // to repeat the same values; after a plain failure the form
                                  // counts again as typed.
                                  self->pin_.ended(outcome.unconfirmed);
                                  // Its figures are not known until the list is read again.
                                  if (outcome.unconfirmed) self->showMayBeOutOfDate(true);
                                  // isHidden() asks whether the mark itself was hidden.
                                  // isVisible() would also be false when only the window around it
                                  // is not showing.
                                  if (!self->outOfDate_->isHidden()) self->followTheListReadAgain();
                              });
    // Carries the values chosen by the pin, together with the dialog's own request id; formChanged
    // tells the bloc that the form now differs from them.
    bloc_->add(RecordPayment{.invoiceId = invoice_.id,
                             .amount = send.values.amount,
                             .paymentMethod = send.values.method,
                             .requestId = requestId_,
                             .formChanged = send.changed});
    // True means that the payment was handed over, not that it succeeded; the outcome comes later
    // through the handler above.
    return true;
}

void PaymentDialog::followTheListReadAgain() {
    // Keeps the balance and the mark in step with the invoice list until a read is known to be
    // current. The subscription is held in readAgain_, so submit() can stop it.
    readAgain_ = bloc_->listen([this](const InvoiceState& state) {
        // Only a finished, complete list counts: in a partial one the invoice could be absent or
        // the mark could be cleared too early.
        if (state.kind != DocumentKind::loaded || !state.complete) return;
        showMayBeOutOfDate(state.mayBeOutOfDate);
        // Ends the listening for later states only; the records of this one are still searched
        // below, so the current balance is taken over.
        if (!state.mayBeOutOfDate) readAgain_.cancel();
        for (const Invoice& invoice : state.records) {
            if (invoice.id != invoice_.id) continue;
            // The whole invoice is replaced, so submit() checks against the new balance as well:
            // if it fell from 50.00 to 30.00, a typed 40.00 is now refused. An invoice that is not
            // in the list leaves the old figures in place.
            invoice_ = invoice;
            balance_->setText(balanceText());
        }
    });
}

void PaymentDialog::showMayBeOutOfDate(bool shown) {
    // The layout is redone only when setShown returns true, so a repeated state with the same mark
    // costs nothing.
    if (outOfDate_->setShown(shown)) relayoutLater();
}

// The flag stops submit(), the rest shows it to the user. It has to be undone after a failure, or
// the dialog could not be used for another try.
void PaymentDialog::setWaiting(bool waiting) {
    waiting_ = waiting;
    record_->setBusy(waiting);
    amount_->setEnabled(!waiting);
    method_->setEnabled(!waiting);
}

// --- Detail popup -------------------------------------------------------------------------------

InvoiceDetailPopup::InvoiceDetailPopup(QWidget* host, Invoice invoice, std::function<void()> recordPayment,
                                       std::function<void()> print, QDateTime now, bool mayBeOutOfDate)
    : ui::Dialog(host, {.title = {}, .width = 540}), invoice_(std::move(invoice)) {
    setObjectName(QStringLiteral("invoiceDetail"));
    // present() passes an empty time, which becomes the current one here; a caller that needs a
    // fixed moment can pass its own.
    if (!now.isValid()) now = QDateTime::currentDateTime();
    overdue_ = invoice_.isOverdueAt(now);
    progressValue_ = sales_tabs::paymentProgress(invoice_);
    progressText_ = sales_tabs::progressText(progressValue_);
    // Full payment is tested first, so a paid invoice gets the success colour even when it is
    // overdue. At 0.4 the bar is in the danger colour if overdue, else in the accent colour.
    barColor_ = progressValue_ >= 1 ? ui::color(ui::roles::tones::success.ink)
                : overdue_          ? ui::color(ui::roles::tones::danger.ink)
                                    : ui::color(ui::roles::tones::accent.ink);

    QVBoxLayout* body = bodyLayout();
    body->setSpacing(12);

    // Header: icon, number (and the overdue tag), customer, status, close.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* tile = new ui::IconTile(44, 10, this);
    tile->set("receipt_long", 22, ui::color(ui::roles::tones::accent.ink),
              ui::color(ui::roles::tones::accent.container));
    header->addWidget(tile);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* numberRow = new QHBoxLayout;
    numberRow->setSpacing(8);
    auto* number =
        ui::textLabel(invoice_.invoiceNumber, 17, QFont::Bold, ui::color(ui::roles::onSurface), this);
    // Works on a copy of the label's font, so its size and weight stay. The style hint asks for
    // some fixed-width font where no family of that name exists.
    number->setFont([&] {
        QFont f = number->font();
        f.setFamilies({QStringLiteral("monospace")});
        f.setStyleHint(QFont::Monospace);
        return f;
    }());
    numberRow->addWidget(number);
    if (overdue_) {
        auto* tag = new ui::StatusBadge(QStringLiteral("OVERDUE"), ui::color(ui::roles::tones::danger.ink),
                                        ui::color(ui::roles::tones::danger.container), this);
        tag->setObjectName(QStringLiteral("overdueTag"));
        numberRow->addWidget(tag);
    }
    numberRow->addStretch(1);
    titles->addLayout(numberRow);
    // A long name wraps under the number rather than running out of the card.
    auto* customer = ui::textLabel(ui::wrappableText(invoice_.customerName.value_or(kv::tr("walk_in"))), 13,
                                   QFont::Normal, ui::color(ui::roles::onSurfaceMuted), this);
    customer->setObjectName(QStringLiteral("invoiceCustomer"));
    customer->setWordWrap(true);
    titles->addWidget(customer);
    header->addLayout(titles, 1);
    header->addWidget(ui::StatusBadge::fromStatus(invoice_.status, this));
    auto* close = ui::actionIcon("close", kv::tr("close"), ui::color(ui::roles::onSurfaceMuted), this);
    connect(close, &QAbstractButton::clicked, this, [this] { reject(); });
    header->addWidget(close);
    body->addLayout(header);

    // Progress.
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(ui::textLabel(kv::tr("payment_progress"), 13, QFont::DemiBold,
                                         ui::color(ui::roles::onSurfaceBody), this));
    progressRow->addStretch(1);
    auto* percent = ui::textLabel(progressText_, 13, QFont::Bold, barColor_, this);
    percent->setObjectName(QStringLiteral("progressText"));
    progressRow->addWidget(percent);
    body->addLayout(progressRow);
    body->addWidget(new ShareBar(progressValue_, barColor_, this));

    // Decided once, when the popup is built: nothing here listens to the list, so the mark and the
    // figures stay as they were given.
    if (mayBeOutOfDate) {
        //% "These figures may be out of date: the back office may have made a change that is not shown yet."
        outOfDate_ = ui::MarkLine::outOfDate(kv::tr("figures_may_be_out_of_date"), this);
        outOfDate_->show();
        body->addWidget(outOfDate_);
    }

    // Totals.
    auto* totals = new ui::Surface(ui::color(ui::roles::surface), ui::color(ui::roles::outline), 10, this);
    auto* totalsColumn = new QVBoxLayout(totals);
    totalsColumn->setContentsMargins(14, 10, 14, 10);
    totalsColumn->addWidget(new ui::DetailRow(kv::tr("total"), priceText(invoice_.total), totals));
    totalsColumn->addWidget(new ui::DetailRow(kv::tr("amount_paid"), priceText(invoice_.amountPaid), totals));
    auto* balance = new ui::DetailRow(
        kv::tr("balance_due"), priceText(invoice_.balanceDue),
        ui::DetailRow::Style{.valueSize = 15, .labelWeight = QFont::Bold, .valueWeight = QFont::Bold},
        totals);
    // Anything still owed is in the danger colour; a balance of zero or below is in the success
    // colour.
    balance->setValueColor(invoice_.balanceDue > Money() ? ui::color(ui::roles::tones::danger.ink)
                                                         : ui::color(ui::roles::tones::success.ink));
    totalsColumn->addWidget(balance);
    body->addWidget(totals);

    // Lines: each at its total after discount and tax.
    body->addWidget(
        ui::textLabel(kv::tr("items_label"), 14, QFont::Bold, ui::color(ui::roles::onSurface), this));
    auto* lines = new QWidget(this);
    auto* linesColumn = new QVBoxLayout(lines);
    linesColumn->setContentsMargins(0, 0, 0, 0);
    linesColumn->setSpacing(6);
    for (const InvoiceItem& item : invoice_.items) {
        auto* card =
            new ui::Surface(ui::color(ui::roles::surfaceMuted), ui::color(ui::roles::outline), 8, lines);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 8, 12, 8);
        row->addWidget(
            ui::textLabel(item.productName, 13, QFont::DemiBold, ui::color(ui::roles::onSurface), card), 1);
        const QString quantity = sales_tabs::quantityText(item.quantity);
        const QString amount = priceText(item.lineTotal());
        // Both lists get one entry per item in the same pass, so the same index means the same
        // line in each.
        quantities_ << quantity;
        lineAmounts_ << amount;
        row->addWidget(
            ui::textLabel(quantity, 13, QFont::Normal, ui::color(ui::roles::onSurfaceMuted), card));
        row->addSpacing(12);
        row->addWidget(ui::textLabel(amount, 13, QFont::Bold, ui::color(ui::roles::onSurface), card));
        linesColumn->addWidget(card);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the lines follow the width of the area, so that only the height can exceed it; past the
    // maximum set below they scroll and the buttons stay in reach.
    scroll->setWidgetResizable(true);
    scroll->setWidget(lines);
    scroll->setMaximumHeight(180);
    ui::setGround(scroll->viewport(), ui::color(ui::roles::surface));
    body->addWidget(scroll);

    // Needs both an amount due and a callback, so a settled invoice has no payment button, nor has
    // a popup whose caller cannot take one.
    if (invoice_.balanceDue > Money() && recordPayment) {
        pay_ = ui::toneButton(ui::color(ui::roles::tones::success.ink), "payments",
                              kv::tr("record_payment_tip") + QStringLiteral(" (") +
                                  priceText(invoice_.balanceDue) + QLatin1Char(' ') + kv::tr("due") +
                                  QLatin1Char(')'),
                              false, this);
        pay_->setObjectName(QStringLiteral("popupRecordPayment"));
        // The popup is closed first, so it is not left open under whatever the callback shows. The
        // callback is captured by value because the constructor's parameter is gone when the
        // button is clicked.
        connect(pay_, &QAbstractButton::clicked, this, [this, recordPayment] {
            reject();
            recordPayment();
        });
        body->addWidget(pay_);
    }
    if (print) {
        print_ =
            ui::toneButton(ui::color(ui::roles::violet), "print", kv::tr("print_invoice_btn"), true, this);
        print_->setObjectName(QStringLiteral("popupPrint"));
        // Unlike the payment button, this leaves the popup open.
        connect(print_, &QAbstractButton::clicked, this, [print] { print(); });
        body->addWidget(print_);
    }
}

InvoiceDetailPopup* InvoiceDetailPopup::present(QWidget* host, Invoice invoice,
                                                std::function<void()> recordPayment,
                                                std::function<void()> print, bool mayBeOutOfDate) {
    // The empty braces are the time, which the constructor replaces with the current one.
    auto* popup = new InvoiceDetailPopup(host, std::move(invoice), std::move(recordPayment), std::move(print),
                                         {}, mayBeOutOfDate);
    popup->open();
    return popup;
}

}  // namespace kv
