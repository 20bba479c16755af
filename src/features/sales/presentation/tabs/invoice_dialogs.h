#pragma once

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

#include "core/collections/form_pin.h"
#include "core/state/broadcast.h"
#include "core/ui/dialog.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/presentation/bloc/invoice_bloc.h"

class QLabel;

namespace kv {

namespace ui {
class Button;
class DropDown;
class MarkLine;
class TextField;
}  // namespace ui

// The record-payment dialog of an invoice: the balance due, the amount (digits and one point), the
// method ("cash" first). Record checks the amount: not a number or not above 0, or above the balance
// due, is a red notice and the dialog stays; else the payment goes to `bloc` and Record waits for its
// outcome, which shows as a notice in the window of `noticeHost`: green "Payment of … recorded" or
// orange when it waits offline, and the dialog closes; red on error, and the dialog stays, so that
// the payment can be recorded again. The dialog makes one client request id and sends it with each
// of its payments: a payment the back office took but answered with an error (a 500), recorded
// again, is answered with the first result and taken once. Such an answer (unconfirmed) pins the
// payment sent: Record sends it again as it was, whatever the fields say since; when they were
// changed, the notice says the payment went as first sent and the change did not, and the list is
// read again. Meanwhile the dialog's balance follows the list the machine reads again. Until a read
// of the back office succeeds after such an answer (or after one before the dialog opened: the
// machine's list may be out of date), a mark over the balance says it may be out of date.
class PaymentDialog : public ui::Dialog {
    Q_OBJECT
public:
    PaymentDialog(QWidget* host, Invoice invoice, std::shared_ptr<InvoiceBloc> bloc, QWidget* noticeHost);

    static PaymentDialog* present(QWidget* host, Invoice invoice, std::shared_ptr<InvoiceBloc> bloc,
                                  QWidget* noticeHost);

    ui::TextField* amountField() const { return amount_; }
    ui::DropDown* methodChoice() const { return method_; }
    ui::Button* recordButton() const { return record_; }
    // What Record does; gives whether the payment was sent.
    bool submit();
    // Whether a payment sent waits for its outcome (Record does nothing meanwhile).
    bool isWaiting() const { return waiting_; }
    const QString& requestId() const { return requestId_; }
    // The balance due as the dialog shows it.
    QString balanceText() const;
    // The mark that says the balance may be out of date (hidden while it is not).
    ui::MarkLine* outOfDateMark() const { return outOfDate_; }

private:
    // What a payment is made of, as the dialog sends it.
    struct Entered {
        double amount = 0;
        QString method;
        bool operator==(const Entered&) const = default;
    };

    void setWaiting(bool waiting);
    // Shows or hides the mark over the balance (the card fits its content again).
    void showMayBeOutOfDate(bool shown);
    // The invoice as each list the machine publishes has it, and their mark, until a list comes that
    // is not marked as one that may be out of date.
    void followTheListReadAgain();

    Invoice invoice_;
    std::shared_ptr<InvoiceBloc> bloc_;
    QPointer<QWidget> noticeHost_;
    const QString requestId_;
    FormPin<Entered> pin_;
    bool waiting_ = false;
    ui::TextField* amount_;
    ui::DropDown* method_;
    ui::Button* record_;
    QLabel* balance_;
    ui::MarkLine* outOfDate_;
    Subscription readAgain_;
};

// The invoice's detail popup: number (with "OVERDUE"), customer, status, the payment progress, the
// totals, the lines (each at its total after discount and tax, so they add up to the invoice's), a
// record-payment button while a balance is due, and a print button when `print` is given. Both
// buttons run their action; record payment closes the popup first. An invoice of a list that may be
// out of date (`mayBeOutOfDate`) shows a mark over its figures that says so.
class InvoiceDetailPopup : public ui::Dialog {
    Q_OBJECT
public:
    InvoiceDetailPopup(QWidget* host, Invoice invoice, std::function<void()> recordPayment,
                       std::function<void()> print, QDateTime now = {}, bool mayBeOutOfDate = false);

    static InvoiceDetailPopup* present(QWidget* host, Invoice invoice, std::function<void()> recordPayment,
                                       std::function<void()> print, bool mayBeOutOfDate = false);

    double progress() const { return progressValue_; }
    QColor barColor() const { return barColor_; }
    QString progressText() const { return progressText_; }
    QStringList lineAmounts() const { return lineAmounts_; }
    QStringList quantityTexts() const { return quantities_; }
    ui::Button* paymentButton() const { return pay_; }
    ui::Button* printButton() const { return print_; }
    bool showsOverdueTag() const { return overdue_; }
    // The mark that says the figures may be out of date (none when they are not).
    ui::MarkLine* outOfDateMark() const { return outOfDate_; }

private:
    Invoice invoice_;
    double progressValue_ = 0;
    QColor barColor_;
    QString progressText_;
    QStringList lineAmounts_;
    QStringList quantities_;
    ui::Button* pay_ = nullptr;
    ui::Button* print_ = nullptr;
    ui::MarkLine* outOfDate_ = nullptr;
    bool overdue_ = false;
};

}  // namespace kv
