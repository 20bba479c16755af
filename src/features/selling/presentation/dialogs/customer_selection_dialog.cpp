/*
 * Lets the cashier pick a customer from a searchable list, or add one, and reports the outcome to
 * onResult_ once. Typed text goes to CustomerSearch, whose callback runs rebuild(); that shows
 * either the spinner or a fresh set of rows. A click on a row goes through choose(), which
 * delivers the customer before closing, while other ways of finishing deliver nothing through the
 * finished handler. Both paths meet in finish(), where delivered_ lets only the first result
 * through. The form for a new customer is a second dialog on top, which passes its two fields to
 * the same search object.
 */
#include "features/selling/presentation/dialogs/customer_selection_dialog.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <utility>

#include "core/i18n/app_translations.h"
#include "core/ui/avatar.h"
#include "core/ui/button.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "core/ui/scroll_column.h"
#include "core/ui/spinner.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/selling/presentation/widgets/cart_colors.h"

namespace kv {
namespace {

namespace n = ui::tokens::neutral;

ui::Dialog::Options pickerOptions() {
    ui::Dialog::Options o;
    o.width = 500;
    return o;
}

// The letter for the avatar: "sara" gives "S", and an empty name gives "?".
QString initialOf(const QString& name) {
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

}  // namespace

// The row paints its own content, so the accessible name is set by hand for screen readers. It
// takes no focus, so clicking a row does not pull the keyboard from the search field. paintEvent()
// places its two text lines for the fixed height of 60.
CustomerRow::CustomerRow(Customer customer, QWidget* parent)
    : QAbstractButton(parent), customer_(std::move(customer)) {
    setObjectName(QStringLiteral("customerRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(60);
    setAccessibleName(customer_.name);
}

QString CustomerRow::secondLine() const {
    // Only a missing phone brings the fallback text; a phone that is present is shown as it is.
    return customer_.phone ? *customer_.phone : kv::tr("no_phone");
}

void CustomerRow::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CustomerRow::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Lays the row out by hand for both directions. At a width of 452, left to right, the avatar spans
// 8 to 46, the chevron 424 to 444 and the text 58 to 416. Right to left, the avatar starts at 406,
// the chevron at 8 and the text spans 36 to 394, the same 358 pixels.
void CustomerRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hovered_) p.fillRect(rect(), QColor(n::n50));
    const bool rtl = ui::rightToLeft(this);
    const qreal avatarSize = 38;
    const qreal avatarX = rtl ? width() - 8 - avatarSize : 8;
    ui::Avatar::paint(
        p, QRectF(avatarX, (height() - avatarSize) / 2, avatarSize, avatarSize), initialOf(customer_.name),
        {.from = cart_colors::blue(), .to = ui::color(ui::roles::cart::totalGradientEnd)}, font());
    const qreal chevron = 20;
    const qreal chevronX = rtl ? 8 : width() - 8 - chevron;
    ui::icon::paint(p, "chevron_right", QRectF(chevronX, (height() - chevron) / 2, chevron, chevron),
                    QColor(n::n400), layoutDirection());
    const qreal left = rtl ? chevronX + chevron + 8 : avatarX + avatarSize + 12;
    const qreal right = rtl ? avatarX - 12 : chevronX - 8;
    // The side is already chosen for the direction, so AlignAbsolute keeps Qt from mirroring it a
    // second time.
    const int side = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    p.setPen(QColor(n::n900));
    // The font is set before the name is shortened, because elidedText() measures with the
    // painter's current font.
    p.setFont(ui::sizedFont(font(), 14, QFont::Bold));
    const QString name =
        p.fontMetrics().elidedText(customer_.name, Qt::ElideRight, static_cast<int>(right - left));
    ui::drawTextLine(p, QRectF(left, 10, right - left, 20), side | Qt::AlignVCenter, name);
    p.setPen(QColor(n::n500));
    p.setFont(ui::sizedFont(font(), 12, QFont::Normal));
    ui::drawTextLine(p, QRectF(left, 31, right - left, 18), side | Qt::AlignVCenter, secondLine());
}

CustomerSelectionDialog::CustomerSelectionDialog(QWidget* host, std::shared_ptr<PosRepository> repository,
                                                 OnResult onResult, std::shared_ptr<Clock> clock)
    : ui::Dialog(host, pickerOptions()), onResult_(std::move(onResult)) {
    setObjectName(QStringLiteral("CustomerSelectionDialog"));
    QWidget* body = card();
    auto* column = bodyLayout();
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->addWidget(
        pos_ui::textLabel(kv::tr("select_customer_title"), 20, QFont::Bold, QColor(n::n900), body), 1);
    close_ = new ui::Button(ui::Button::Variant::Icon, {}, "close", body);
    close_->setObjectName(QStringLiteral("closeButton"));
    connect(close_, &QAbstractButton::clicked, this, [this] { reject(); });
    header->addWidget(close_);
    column->addLayout(header);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(10);
    field_ = new ui::TextField(body);
    field_->setObjectName(QStringLiteral("customerSearch"));
    field_->setLeadingIcon("search");
    field_->setPlaceholderText(kv::tr("search_customer_hint"));
    field_->setMinimumHeight(ui::tokens::height::medium + 4);
    searchRow->addWidget(field_, 1);
    create_ = new ui::Button(ui::Button::Variant::Filled, kv::tr("new_customer_label"), "person_add", body);
    create_->setObjectName(QStringLiteral("newCustomerButton"));
    connect(create_, &QAbstractButton::clicked, this, [this] { openNewCustomerForm(); });
    searchRow->addWidget(create_);
    column->addLayout(searchRow);

    auto* area = new QWidget(body);
    // Works out to 600 - 48 - 28 - 44 - 40 = 440 pixels. The height is fixed, so the dialog keeps
    // its size whether the spinner, a short list or a long one is showing.
    area->setFixedHeight(600 - 24 * 2 - 14 * 2 - 44 - 40);
    stack_ = new QStackedLayout(area);
    auto* stack = stack_;
    auto* spinnerHolder = new QWidget(area);
    auto* spinnerLayout = new QVBoxLayout(spinnerHolder);
    spinner_ = new ui::Spinner(32, cart_colors::blue(), 3, spinnerHolder);
    spinnerLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    // The order of the pages matters: rebuild() selects the spinner as index 0 and the list as
    // index 1.
    stack->addWidget(spinnerHolder);
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("customerList"));
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    // The stretch pushes the rows to the top. rebuild() counts on it being the last item and never
    // removes it.
    listLayout_->addStretch(1);
    stack->addWidget(ui::scrollColumn(list_, area));
    column->addWidget(area);

    // Created after the widgets, because its callback runs rebuild(), which uses the stack and the
    // list layout, and before the connections, whose handlers use search_.
    search_ =
        std::make_unique<CustomerSearch>(std::move(repository), std::move(clock), [this] { rebuild(); });
    connect(field_, &QLineEdit::textChanged, this,
            [this](const QString& text) { search_->textChanged(text); });
    // Runs however the dialog finishes. After a choice the result has already been delivered, so
    // the empty one is dropped.
    connect(this, &ui::Dialog::finished, this, [this] {
        search_->stop();
        finish(std::nullopt);
    });
    search_->start();
}

CustomerSelectionDialog::~CustomerSelectionDialog() {
    // The dialog can be destroyed without having finished, and the search's callback holds a bare
    // pointer to it, so the search is stopped here too.
    search_->stop();
}

QAbstractButton* CustomerSelectionDialog::newCustomerButton() const {
    return create_;
}

QAbstractButton* CustomerSelectionDialog::closeButton() const {
    return close_;
}

QList<CustomerRow*> CustomerSelectionDialog::rows() const {
    QList<CustomerRow*> rows;
    for (int i = 0; i < listLayout_->count(); ++i) {
        // The list also holds hairlines and the closing stretch; the cast gives null for these and
        // they are passed over.
        if (auto* row = qobject_cast<CustomerRow*>(listLayout_->itemAt(i)->widget())) rows.append(row);
    }
    return rows;
}

bool CustomerSelectionDialog::showsSpinner() const {
    return search_->isLoading();
}

void CustomerSelectionDialog::rebuild() {
    stack_->setCurrentIndex(search_->isLoading() ? 0 : 1);
    // While a search is loading the old rows stay in the list behind the spinner; they are
    // replaced once it is done.
    if (search_->isLoading()) return;
    // Stops at one item, the stretch. Old widgets are hidden at once but deleted only when control
    // is back in the event loop, so a row whose signal is still being handled stays valid.
    while (listLayout_->count() > 1) {
        QLayoutItem* item = listLayout_->takeAt(0);
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    int position = 0;
    for (const auto& customer : search_->customers()) {
        if (position > 0) listLayout_->insertWidget(position++, pos_ui::hairline(list_, QColor(n::n100)));
        auto* row = new CustomerRow(customer, list_);
        // The handler keeps its own copy of the customer, so a click does not depend on the
        // search's list staying unchanged.
        connect(row, &QAbstractButton::clicked, this, [this, customer] { choose(customer); });
        listLayout_->insertWidget(position++, row);
    }
}

void CustomerSelectionDialog::choose(const Customer& customer) {
    if (isFinished()) return;
    // Must come before accept(): the finished handler delivers an empty result, and if that came
    // first the choice would be dropped.
    finish(customer);
    accept();
}

void CustomerSelectionDialog::finish(std::optional<Customer> customer) {
    if (delivered_) return;
    // Set before the callback runs, so a call that comes back here from inside it delivers nothing
    // more.
    delivered_ = true;
    if (onResult_) onResult_(std::move(customer));
}

ui::Dialog* CustomerSelectionDialog::openNewCustomerForm() {
    ui::Dialog::Options o;
    o.title = kv::tr("add_new_customer_title");
    o.width = 420;
    auto* form = new ui::Dialog(this, o);
    form->setObjectName(QStringLiteral("NewCustomerForm"));
    QWidget* body = form->card();
    auto* column = form->bodyLayout();
    column->setSpacing(6);
    column->addWidget(pos_ui::textLabel(kv::tr("name"), 13, QFont::Medium, QColor(n::n600), body));
    auto* name = new ui::TextField(body);
    name->setObjectName(QStringLiteral("newCustomerName"));
    column->addWidget(name);
    column->addWidget(pos_ui::textLabel(kv::tr("phone_label"), 13, QFont::Medium, QColor(n::n600), body));
    auto* phone = new ui::TextField(body);
    phone->setObjectName(QStringLiteral("newCustomerPhone"));
    // This is a hint for on-screen keyboards and does not check the text; letters from a hardware
    // keyboard are still accepted.
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(phone);
    auto* cancel = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"), {}, body);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QAbstractButton::clicked, form, [form] { form->reject(); });
    auto* save = new ui::Button(ui::Button::Variant::Filled, kv::tr("save"), {}, body);
    save->setObjectName(QStringLiteral("saveButton"));
    // The form is the context object, so the connection ends when the form is destroyed.
    connect(save, &QAbstractButton::clicked, form, [this, form, name, phone] {
        // An empty name keeps the form open; nothing is trimmed.
        if (name->text().isEmpty()) return;
        const QString typedName = name->text();
        const QString typedPhone = phone->text();
        // The texts are copied before this, so nothing reads the fields once the form has closed.
        // The picker itself stays open: saving does not call choose().
        form->accept();
        search_->create(typedName, typedPhone);
    });
    form->addAction(cancel);
    form->addAction(save);
    form->open();
    name->setFocus();
    return form;
}

}  // namespace kv
