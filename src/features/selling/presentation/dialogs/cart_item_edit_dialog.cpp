/*
 * Builds the form for one cart line and reports its outcome through a callback, at most once. The
 * text of both fields goes through LineEditForm::submit, which answers with either a message to
 * show or a result to deliver. The price presets only write text into the price field, so they
 * pass the same check as typed prices. Each way out ends in finish(), where the first call wins:
 * submit() delivers its result before closing, and the finished signal supplies none for the rest.
 */
#include "features/selling/presentation/dialogs/cart_item_edit_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/ui/button.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "core/util/number_format.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/selling/presentation/widgets/cart_colors.h"

namespace kv {
namespace {

namespace n = ui::tokens::neutral;

ui::Dialog::Options editOptions(const QString& title) {
    ui::Dialog::Options o;
    o.title = title;
    o.width = 360 + 48;
    return o;
}

// Adds the caption and then the field to the column, so the order of calls sets the order on
// screen. The parent owns both widgets.
ui::NumberField* labelledField(const QString& label, int decimals, QVBoxLayout* column, QWidget* parent) {
    column->addWidget(pos_ui::textLabel(label, 13, QFont::Medium, QColor(n::n600), parent));
    auto* field = new ui::NumberField(decimals, parent);
    field->setMinimumHeight(ui::tokens::height::medium + 4);
    column->addWidget(field);
    return field;
}

}  // namespace

// The base class is initialised before form_, so the title is read from the item before the item
// is moved into the form.
CartItemEditDialog::CartItemEditDialog(QWidget* host, CartItem item, QString languageCode, OnResult onResult)
    : ui::Dialog(host, editOptions(item.product.localizedName(languageCode))),
      form_(std::move(item)),
      onResult_(std::move(onResult)) {
    setObjectName(QStringLiteral("CartItemEditDialog"));
    QWidget* body = card();
    auto* column = bodyLayout();
    column->setSpacing(8);

    // A weighed line takes three decimals, such as 0.125, and a line sold by the piece takes none.
    quantity_ = labelledField(kv::tr("quantity"), form_.isWeighed() ? 3 : 0, column, body);
    quantity_->setObjectName(QStringLiteral("quantityField"));
    // Whole pieces: digits only, not even a point.
    if (!form_.isWeighed()) quantity_->setFilter(ui::filters::digits());
    quantity_->setText(form_.initialQuantityText());
    price_ = labelledField(kv::tr("price"), 2, column, body);
    price_->setObjectName(QStringLiteral("priceField"));
    price_->setText(form_.initialPriceText());

    // Without a wholesale price neither preset is created, the retail one included, and both
    // pointers stay null.
    if (const auto wholesale = form_.wholesalePrice()) {
        auto* presets = new QHBoxLayout;
        presets->setSpacing(8);
        retail_ = new ui::Button(ui::Button::Variant::Outlined, kv::tr("retail_label"), {}, body);
        retail_->setObjectName(QStringLiteral("retailButton"));
        retail_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(retail_, &QAbstractButton::clicked, this, [this] { setPrice(form_.retailPrice()); });
        wholesale_ = new ui::Button(ui::Button::Variant::Outlined, kv::tr("wholesale_label"), {}, body);
        wholesale_->setObjectName(QStringLiteral("wholesaleButton"));
        wholesale_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The price is captured by value because `wholesale` lives only as long as this if
        // statement, while the click comes later.
        connect(wholesale_, &QAbstractButton::clicked, this, [this, price = *wholesale] { setPrice(price); });
        presets->addWidget(retail_, 1);
        presets->addWidget(wholesale_, 1);
        column->addSpacing(4);
        column->addLayout(presets);
    }
    // With a minimum of zero or less the note is left out and minimum_ stays null.
    if (form_.minPrice() > 0) {
        //% "Min price: %1"
        minimum_ =
            pos_ui::textLabel(kv::tr("min_price_note").arg(formatMoney(Money::fromDouble(form_.minPrice()))),
                              12, QFont::Normal, QColor(n::n500), body);
        minimum_->setObjectName(QStringLiteral("minimumPrice"));
        column->addWidget(minimum_);
    }
    error_ = pos_ui::textLabel({}, 12, QFont::Medium, cart_colors::red(), body);
    error_->setObjectName(QStringLiteral("errorText"));
    error_->setWordWrap(true);
    // Hidden until submit() has a message; errorText() relies on this flag.
    error_->hide();
    column->addWidget(error_);

    cancel_ = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"), {}, body);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel_, &QAbstractButton::clicked, this, [this] { reject(); });
    update_ = new ui::Button(ui::Button::Variant::Filled, kv::tr("update_label"), {}, body);
    update_->setObjectName(QStringLiteral("updateButton"));
    connect(update_, &QAbstractButton::clicked, this, [this] { submit(); });
    addAction(cancel_);
    addAction(update_);
    connect(quantity_, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(price_, &QLineEdit::returnPressed, this, [this] { submit(); });
    // Covers the ways out that bring no result, such as cancel. After an accepted update this call
    // finds delivered_ set and does nothing.
    connect(this, &ui::Dialog::finished, this, [this] { finish(std::nullopt); });
}

// Null when the product has no wholesale price, as for wholesaleButton(). The button getters are
// defined here because the header only declares ui::Button, and converting to QAbstractButton
// needs the full type.
QAbstractButton* CartItemEditDialog::retailButton() const {
    return retail_;
}
QAbstractButton* CartItemEditDialog::wholesaleButton() const {
    return wholesale_;
}
QAbstractButton* CartItemEditDialog::updateButton() const {
    return update_;
}
QAbstractButton* CartItemEditDialog::cancelButton() const {
    return cancel_;
}

QString CartItemEditDialog::errorText() const {
    // Uses isHidden(), not isVisible(), which would also be false while the dialog itself is not
    // on screen. The label keeps its old text when hidden, so the flag decides.
    return error_->isHidden() ? QString() : error_->text();
}

void CartItemEditDialog::setPrice(double price) {
    // Replaces whatever was typed; nothing is validated until submit().
    price_->setText(LineEditForm::priceText(price));
}

void CartItemEditDialog::submit() {
    // Enter in a field and the Update button both lead here, so a late second trigger is ignored
    // once the dialog has finished.
    if (isFinished()) return;
    auto outcome = form_.submit(quantity_->text(), price_->text());
    if (const auto* message = std::get_if<QString>(&outcome)) {
        error_->setText(*message);
        error_->show();
        // The message row has just appeared and may wrap, so the dialog is laid out again to fit
        // it.
        relayout();
        return;
    }
    error_->hide();
    // Must come before accept(): the finished handler would otherwise deliver none first, and the
    // real result would be dropped.
    finish(std::get<CartItemEditResult>(outcome));
    accept();
}

void CartItemEditDialog::finish(std::optional<CartItemEditResult> result) {
    if (delivered_) return;
    // Set before the callback runs, so a callback that closes the dialog cannot cause a second
    // delivery.
    delivered_ = true;
    if (onResult_) onResult_(result);
}

}  // namespace kv
