#include "features/purchases/presentation/widgets/purchase_order_detail_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/errors/error_helpers.h"
#include "core/errors/failure.h"
#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/detail_row.h"
#include "core/ui/drop_down.h"
#include "core/ui/labels.h"
#include "core/ui/text_field.h"
#include "features/purchases/domain/purchase_order_sums.h"
#include "features/purchases/presentation/widgets/purchase_widgets.h"

namespace kv {
namespace {

using Tone = ui::roles::NoticeTone;

// Dates are shown in this terminal's local time.
QString dateText(const std::optional<QDateTime>& at) {
    return at && at->isValid() ? at->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                               : QStringLiteral("—");
}

QWidget* page(QTabWidget* tabs, const QString& title) {
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(4, 12, 4, 4);
    column->setSpacing(6);
    tabs->addTab(widget, title);
    return widget;
}

ui::DetailRow* row(QVBoxLayout* column, const QString& label, const QString& value) {
    auto* r = new ui::DetailRow(label, value);
    column->addWidget(r);
    return r;
}

QString wordOf(const QString& status) {
    return status.isEmpty() ? QStringLiteral("—") : status.left(1).toUpper() + status.mid(1);
}

}  // namespace

PurchaseOrderDetailDialog::PurchaseOrderDetailDialog(QWidget* host, PurchaseOrder order, Hooks hooks)
    : ui::Dialog(host, Options{.title = order.orderNumber, .width = 760}),
      order_(std::move(order)),
      hooks_(std::move(hooks)) {
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("purchaseOrderTabs"));
    pages_ = {page(tabs_, kv::tr("po_tab_details")), page(tabs_, kv::tr("po_tab_items")),
              page(tabs_, kv::tr("po_tab_payments")), page(tabs_, kv::tr("po_tab_history"))};
    bodyLayout()->addWidget(tabs_);

    approve_ = new ui::Button(ui::Button::Variant::Tonal, kv::tr("approve_po"), "check_circle");
    connect(approve_, &QAbstractButton::clicked, this, [this] { approve(); });
    addAction(approve_);
    if (hooks_.print) {
        print_ = new ui::Button(ui::Button::Variant::Outlined, kv::tr("print_label"), "print");
        connect(print_, &QAbstractButton::clicked, this, [this] { print(); });
        addAction(print_);
    }
    auto* close = new ui::Button(ui::Button::Variant::Filled, kv::tr("close"));
    connect(close, &QAbstractButton::clicked, this, [this] { done(changed_ ? Accepted : Rejected); });
    addAction(close);
    rebuild();
}

PurchaseOrderDetailDialog* PurchaseOrderDetailDialog::open(QWidget* host, PurchaseOrder order, Hooks hooks,
                                                           std::function<void(bool)> closed) {
    auto* dialog = new PurchaseOrderDetailDialog(host, std::move(order), std::move(hooks));
    connect(dialog, &ui::Dialog::finished, dialog, [dialog, closed = std::move(closed)](int) {
        if (closed) closed(dialog->changed());
    });
    dialog->ui::Dialog::open();
    return dialog;
}

QString PurchaseOrderDetailDialog::money(double amount) const {
    return hooks_.formatPrice ? hooks_.formatPrice(amount) : Money::fromDouble(amount).toString();
}

ui::TextField* PurchaseOrderDetailDialog::receiveField(int index) const {
    return purchasing::itemAt(receiveFields_, index);
}

ui::Button* PurchaseOrderDetailDialog::receiveButton(int index) const {
    return purchasing::itemAt(receiveButtons_, index);
}

void PurchaseOrderDetailDialog::rebuild() {
    for (QWidget* p : pages_) ui::clearLayout(p->layout());
    receiveFields_.clear();
    receiveButtons_.clear();
    amount_ = nullptr;
    method_ = nullptr;
    reference_ = nullptr;
    pay_ = nullptr;
    buildDetails(static_cast<QVBoxLayout*>(pages_[0]->layout()));
    buildItems(static_cast<QVBoxLayout*>(pages_[1]->layout()));
    buildPayments(static_cast<QVBoxLayout*>(pages_[2]->layout()));
    buildHistory(static_cast<QVBoxLayout*>(pages_[3]->layout()));
    approve_->setVisible(order_.canApprove());
    approve_->setEnabled(!busy_);
}

void PurchaseOrderDetailDialog::buildDetails(QVBoxLayout* column) {
    row(column, kv::tr("doc_supplier"), order_.supplierName.value_or(QStringLiteral("—")));
    row(column, kv::tr("col_status"), wordOf(order_.status));
    row(column, kv::tr("col_payment"), wordOf(order_.paymentStatus));
    row(column, kv::tr("field_order_date"), dateText(order_.orderDate));
    row(column, kv::tr("field_expected_delivery"), dateText(order_.expectedDeliveryDate));
    row(column, kv::tr("doc_subtotal_ht"), money(order_.subtotal));
    row(column, kv::tr("doc_tva"), money(order_.taxAmount));
    row(column, kv::tr("doc_shipping"), money(order_.shippingCost));
    row(column, kv::tr("col_total"), money(order_.total));
    row(column, kv::tr("doc_paid"), money(order_.paidAmount));
    row(column, kv::tr("doc_balance_due"), money(order_.dueAmount));
    if (order_.notes) row(column, kv::tr("notes"), *order_.notes);
    if (order_.terms) row(column, kv::tr("doc_terms"), *order_.terms);
    column->addStretch(1);
}

void PurchaseOrderDetailDialog::buildItems(QVBoxLayout* column) {
    const bool receiving = order_.canReceive();
    for (std::size_t i = 0; i < order_.items.size(); ++i) {
        const PurchaseOrderItem& item = order_.items[i];
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        const QString sku = item.sku.isEmpty() ? QString() : QStringLiteral(" · ") + item.sku;
        line->addWidget(ui::textLabel(item.productName + sku, 13, QFont::DemiBold,
                                      ui::color(ui::roles::onSurface), nullptr),
                        3);
        line->addWidget(
            ui::textLabel(QStringLiteral("%1 / %2").arg(purchasing::quantityText(item.receivedQuantity),
                                                        purchasing::quantityText(item.orderedQuantity)),
                          13, QFont::Normal, ui::color(ui::roles::onSurfaceMuted), nullptr),
            1);
        line->addWidget(
            ui::textLabel(money(item.total), 13, QFont::DemiBold, ui::color(ui::roles::onSurface), nullptr),
            1);
        ui::TextField* field = nullptr;
        ui::Button* button = nullptr;
        if (receiving && purchasing::leftToReceive(item) > 0) {
            field = new ui::TextField;
            field->setText(purchasing::quantityText(purchasing::leftToReceive(item)));
            field->setFixedWidth(90);
            connect(field, &QLineEdit::textEdited, field, [field](const QString& typed) {
                const QString kept = purchasing::leadingAmount(typed, 3);
                if (kept != typed) field->setText(kept);
            });
            button = new ui::Button(ui::Button::Variant::Tonal, kv::tr("receive_po"), "inventory");
            const int index = static_cast<int>(i);
            connect(button, &QAbstractButton::clicked, this, [this, index] { receive(index); });
            button->setEnabled(!busy_);
            line->addWidget(field);
            line->addWidget(button);
        }
        receiveFields_.push_back(field);
        receiveButtons_.push_back(button);
        column->addLayout(line);
    }
    column->addStretch(1);
}

void PurchaseOrderDetailDialog::buildPayments(QVBoxLayout* column) {
    for (const PurchasePayment& p : order_.payments) {
        row(column,
            dateText(p.paymentDate) + QStringLiteral(" · ") + p.paymentMethod +
                (p.reference ? QStringLiteral(" · ") + *p.reference : QString()),
            money(p.amount));
    }
    if (order_.payments.empty()) {
        column->addWidget(ui::textLabel(kv::tr("no_payments_yet"), 13, QFont::Normal,
                                        ui::color(ui::roles::onSurfaceMuted), nullptr));
    }
    if (order_.canAddPayment()) {
        auto* form = new QHBoxLayout;
        amount_ = new ui::TextField;
        amount_->setObjectName(QStringLiteral("paymentAmount"));
        amount_->setText(Money::fromDouble(order_.dueAmount).toString());
        connect(amount_, &QLineEdit::textEdited, amount_, [field = amount_](const QString& typed) {
            const QString kept = purchasing::leadingAmount(typed, 2);
            if (kept != typed) field->setText(kept);
        });
        method_ = new ui::DropDown;
        method_->addOption(QStringLiteral("cash"), kv::tr("payment_cash"));
        method_->addOption(QStringLiteral("bank_transfer"), kv::tr("payment_virement"));
        method_->addOption(QStringLiteral("cheque"), kv::tr("payment_cheque"));
        method_->addOption(QStringLiteral("credit"), kv::tr("payment_credit"));
        method_->setValue(QStringLiteral("cash"));
        reference_ = new ui::TextField;
        reference_->setPlaceholderText(kv::tr("field_reference"));
        pay_ = new ui::Button(ui::Button::Variant::Filled, kv::tr("add_payment_po"), "payments");
        pay_->setEnabled(!busy_);
        connect(pay_, &QAbstractButton::clicked, this, [this] { pay(); });
        form->addWidget(amount_, 1);
        form->addWidget(method_, 1);
        form->addWidget(reference_, 1);
        form->addWidget(pay_);
        column->addLayout(form);
    }
    column->addStretch(1);
}

void PurchaseOrderDetailDialog::buildHistory(QVBoxLayout* column) {
    row(column, kv::tr("po_created_at"), dateText(order_.createdAt));
    row(column, kv::tr("po_approved_at"),
        dateText(order_.approvedAt) +
            (order_.approvedBy ? QStringLiteral(" · ") + *order_.approvedBy : QString()));
    row(column, kv::tr("doc_received"), dateText(order_.receivedDate));
    row(column, kv::tr("po_updated_at"), dateText(order_.updatedAt));
    column->addStretch(1);
}

void PurchaseOrderDetailDialog::tell(const QString& text, int tone) {
    lastMessage_ = text;
    purchasing::postNotice(this, text, static_cast<Tone>(tone));
}

void PurchaseOrderDetailDialog::approve() {
    if (!order_.canApprove() || busy_) return;
    const auto repository = hooks_.repository;
    const QString id = order_.id;
    [[maybe_unused]] auto work =
        run([repository, id] { return repository->approvePurchaseOrder(id); }, kv::tr("po_approved"));
}

void PurchaseOrderDetailDialog::receive(int index) {
    if (!order_.canReceive() || busy_ || !receiveField(index)) return;
    const PurchaseOrderItem item = order_.items[static_cast<std::size_t>(index)];
    bool ok = false;
    const double quantity = receiveField(index)->text().toDouble(&ok);
    if (const auto problem = purchasing::receiptProblem(item, ok ? quantity : 0)) {
        tell(*problem, static_cast<int>(Tone::error));
        return;
    }
    const auto repository = hooks_.repository;
    const QString id = order_.id;
    const std::vector<ReceivedItemDto> items{{.itemId = item.id, .receivedQuantity = quantity}};
    [[maybe_unused]] auto work =
        run([repository, id, items] { return repository->receivePurchaseItems(id, items); },
            purchasing::receivedMessage(quantity, item.productName));
}

void PurchaseOrderDetailDialog::pay() {
    if (!order_.canAddPayment() || busy_ || !amount_) return;
    bool ok = false;
    const double amount = amount_->text().toDouble(&ok);
    if (!ok || amount <= 0) {
        tell(kv::tr("enter_valid_amount"), static_cast<int>(Tone::error));
        return;
    }
    if (Money::fromDouble(amount) > Money::fromDouble(order_.dueAmount)) {
        tell(kv::tr("amount_exceeds_balance"), static_cast<int>(Tone::error));
        return;
    }
    const auto repository = hooks_.repository;
    const QString id = order_.id, method = method_->value();
    const QString typed = reference_->text().trimmed();
    const std::optional<QString> reference = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
    [[maybe_unused]] auto work = run(
        [repository, id, amount, method, reference] {
            return repository->addPayment(id, amount, QDateTime::currentDateTime(), method, reference);
        },
        kv::tr("po_payment_added"));
}

void PurchaseOrderDetailDialog::print() {
    if (hooks_.print) hooks_.print(this, order_);
}

QCoro::Task<> PurchaseOrderDetailDialog::run(std::function<QCoro::Task<PurchaseOrder>()> call,
                                             QString doneText) {
    QPointer<PurchaseOrderDetailDialog> self(this);
    busy_ = true;
    rebuild();
    std::exception_ptr error;
    std::optional<PurchaseOrder> result;
    try {
        QCoro::Task<PurchaseOrder> task = call();
        result = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return;
    busy_ = false;
    if (result) {
        order_ = std::move(*result);
        changed_ = true;
        rebuild();
        tell(doneText, static_cast<int>(Tone::success));
        co_return;
    }
    rebuild();
    try {
        std::rethrow_exception(error);
    } catch (const Failure& f) {
        // Queued offline: it goes at the next sync; the list shows it then.
        const bool queued = f.kind() == ErrorKind::OfflineQueued;
        if (queued) changed_ = true;
        tell(f.message(), static_cast<int>(queued ? Tone::queued : Tone::error));
    } catch (...) {
        tell(friendlyErrorMessage(std::current_exception()), static_cast<int>(Tone::error));
    }
}

}  // namespace kv
