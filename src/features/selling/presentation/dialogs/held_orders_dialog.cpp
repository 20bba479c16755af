/*
 * Shows the orders a repository holds as tickets and lets one of them be deleted or put into the
 * cart. reload() reads the orders into orders_, and rebuild() then derives the visible page and
 * the rows from loading_ and orders_, so a change to the list goes through those two in that
 * order. Each row's buttons carry their own copy of the order and call deleteOrder() or resume().
 * Deleting reads the list anew; resuming closes the dialog once the cart has been given the
 * ticket. Repository failures are logged and leave what is shown as it was.
 */
#include "features/selling/presentation/dialogs/held_orders_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>
#include <utility>

#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/ui/button.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "core/ui/scroll_column.h"
#include "core/ui/spinner.h"
#include "core/ui/surface.h"
#include "core/ui/theme.h"
#include "core/util/number_format.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/orders/domain/order_repository.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/widgets/cart_colors.h"
#include "features/selling/presentation/widgets/replace_cart.h"

Q_LOGGING_CATEGORY(lcHeldOrders, "kortiva.pos.held")

namespace kv {
namespace {

namespace n = ui::tokens::neutral;

// The card has no padding, so the line under the header can run from edge to edge; header and rows
// set margins of their own.
ui::Dialog::Options heldOptions() {
    ui::Dialog::Options o;
    o.width = 600;
    o.padding = {};
    return o;
}

// Height of the whole content: 64 for the header, 1 for the line under it, 423 for the list area
// and 12 of space at the bottom add up to 500.
constexpr int kHeight = 500;
constexpr int kHeaderHeight = 64;

}  // namespace

HeldOrdersDialog::HeldOrdersDialog(QWidget* host, std::shared_ptr<CartBloc> cart,
                                   std::shared_ptr<OrderRepository> orders)
    : ui::Dialog(host, heldOptions()), cart_(std::move(cart)), repository_(std::move(orders)) {
    setObjectName(QStringLiteral("HeldOrdersDialog"));
    QWidget* body = card();
    auto* column = bodyLayout();
    column->setSpacing(0);

    auto* header = new QWidget(body);
    header->setFixedHeight(kHeaderHeight);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 0, 14, 0);
    auto* title = pos_ui::textLabel(kv::tr("held_tickets_title"), 18, QFont::Bold, QColor(n::n900), header);
    title->setObjectName(QStringLiteral("heldTitle"));
    headerRow->addWidget(title, 1);
    auto* close = new ui::Button(ui::Button::Variant::Icon, {}, "close", header);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QAbstractButton::clicked, this, [this] { reject(); });
    close_ = close;
    headerRow->addWidget(close);
    column->addWidget(header);
    column->addWidget(pos_ui::hairline(body, QColor(n::n200)));

    auto* area = new QWidget(body);
    // Kept clear of the card's rounded lower corners.
    area->setFixedHeight(kHeight - kHeaderHeight - 1 - 12);
    // The order in which pages are added is their index, and rebuild() picks them by number: 0 is
    // the spinner, 1 the empty text, 2 the list.
    stack_ = new QStackedLayout(area);
    auto* spinnerHolder = new QWidget(area);
    auto* spinnerLayout = new QVBoxLayout(spinnerHolder);
    spinnerLayout->addWidget(new ui::Spinner(32, cart_colors::blue(), 3, spinnerHolder), 0, Qt::AlignCenter);
    stack_->addWidget(spinnerHolder);
    empty_ = new QWidget(area);
    auto* emptyLayout = new QVBoxLayout(empty_);
    auto* emptyText = pos_ui::textLabel(kv::tr("no_held_orders"), 15, QFont::Medium, QColor(n::n500), empty_);
    emptyText->setObjectName(QStringLiteral("emptyText"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyText, 0, Qt::AlignCenter);
    stack_->addWidget(empty_);
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("heldList"));
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    stack_->addWidget(ui::scrollColumn(list_, area));
    column->addWidget(area);
    column->addSpacing(12);

    rebuild();
    reload();
}

QString HeldOrdersDialog::emptyText() const {
    return kv::tr("no_held_orders");
}

// value() gives a default Row for an index out of range, so the result is then an empty list, and
// the two button getters below return null.
QStringList HeldOrdersDialog::rowTexts(int row) const {
    return rows_.value(row).texts;
}

QAbstractButton* HeldOrdersDialog::resumeButton(int row) const {
    return rows_.value(row).resume;
}

QAbstractButton* HeldOrdersDialog::deleteButton(int row) const {
    return rows_.value(row).remove;
}

void HeldOrdersDialog::reload() {
    try {
        // orders_ is assigned only after the read has returned, so a throw leaves it matching the
        // rows on screen.
        orders_ = repository_->getHeldOrders();
    } catch (const std::exception& e) {
        // The spinner (or the rows shown) stays.
        qCWarning(lcHeldOrders) << "held tickets not read:" << e.what();
        return;
    }
    loading_ = false;
    rebuild();
}

void HeldOrdersDialog::deleteOrder(const Order& order) {
    if (!order.id) return;
    try {
        repository_->deleteOrder(*order.id);
    } catch (const std::exception& e) {
        qCWarning(lcHeldOrders) << "held ticket not deleted:" << e.what();
        return;
    }
    // Tickets are numbered by position, so with #1 gone the former #2 has to become #1; a full
    // read and rebuild does that.
    reload();
}

void HeldOrdersDialog::resume(const Order& order) {
    if (isFinished()) return;
    // The answer may come after the dialog is gone. The closure therefore owns a copy of the order
    // and a share of the cart, and only closing the dialog depends on self.
    QPointer<HeldOrdersDialog> self(this);
    auto take = [self, cart = cart_, order] {
        cart->add(ResumeOrder{order});
        if (self) self->accept();
    };
    replaceCartAfterAsking(this, *cart_, std::move(take));
}

void HeldOrdersDialog::rebuild() {
    if (loading_) {
        stack_->setCurrentIndex(0);
        return;
    }
    // takeAt() hands over the layout item but not its widget, so both are disposed of. The widget
    // goes by deleteLater() because this can run inside the click of a delete button in one of
    // these rows. The closing stretch has no widget.
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    rows_.clear();
    stack_->setCurrentIndex(orders_.empty() ? 1 : 2);
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        const Order& order = orders_[i];
        if (i > 0) listLayout_->addWidget(pos_ui::hairline(list_, QColor(n::n100)));
        auto* row = new QWidget(list_);
        row->setObjectName(QStringLiteral("heldRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(20, 12, 16, 12);
        layout->setSpacing(14);
        Row texts;
        texts.texts << QStringLiteral("#%1").arg(i + 1)
                    << kv::tr("ticket_label") + QStringLiteral(": ") +
                           order.createdAt.toString(QStringLiteral("HH:mm"))
                    << kv::tr("held_ticket_summary", order.items.size())
                           .arg(formatMoney(Money::fromDouble(order.total)));
        auto* badge = new ui::PillLabel(ui::color(ui::roles::cart::ticketContainer),
                                        ui::color(ui::roles::cart::ticket), 20, row);
        badge->setText(texts.texts[0]);
        badge->setObjectName(QStringLiteral("ticketBadge"));
        badge->setFixedSize(40, 40);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFont(ui::sizedFont(font(), 13, QFont::Bold));
        layout->addWidget(badge);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(pos_ui::textLabel(texts.texts[1], 15, QFont::DemiBold, QColor(n::n900), row));
        lines->addWidget(pos_ui::textLabel(texts.texts[2], 13, QFont::Normal, QColor(n::n500), row));
        layout->addLayout(lines, 1);
        auto* remove = new ui::Button(ui::Button::Variant::Icon, {}, "delete", row);
        remove->setObjectName(QStringLiteral("deleteTicket"));
        ui::setPlainToolTip(remove, kv::tr("delete"));
        remove->setColors({.ink = cart_colors::red()});
        // The order is captured by value, as the next reload() replaces orders_ while this button
        // may still exist.
        connect(remove, &QAbstractButton::clicked, this, [this, order] { deleteOrder(order); });
        layout->addWidget(remove);
        auto* resume = new ui::Button(ui::Button::Variant::Filled, kv::tr("resume"), {}, row);
        resume->setObjectName(QStringLiteral("resumeTicket"));
        resume->setColors({.ground = cart_colors::blue(), .ink = Qt::white});
        // this-> is needed, since the local button hides the method of the same name.
        connect(resume, &QAbstractButton::clicked, this, [this, order] { this->resume(order); });
        layout->addWidget(resume);
        texts.resume = resume;
        texts.remove = remove;
        rows_.append(texts);
        listLayout_->addWidget(row);
    }
    // Takes the height left over, so that a few rows stay at the top instead of spreading.
    listLayout_->addStretch(1);
}

}  // namespace kv
