/*
 * Builds three small dialogs for the quote editor: one adds a line from the catalogue, one edits a
 * line, one sets the merchant lines of printed documents. Each works on its own copy of the data
 * and hands the result back through a callback given to its constructor, so nothing reaches the
 * caller before the confirm button. The two item dialogs share the figure fields, the discount
 * type box and readFigure, which turns typed text into numbers. The add dialog also holds a
 * catalogue subscription that is replaced at each search and refills the product box whenever a
 * page arrives.
 */
#include "features/sales/presentation/quote_editor/quote_item_dialogs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

#include "core/config/app_settings.h"
#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/drop_down.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/painting.h"
#include "core/ui/text_field.h"

namespace kv {
namespace {

// The most products one search puts in the product box. A product beyond the first 50 matches is
// reached by typing a narrower search, not by scrolling.
constexpr int kMatchesOffered = 50;

ui::Dialog::Options dialogOptions(const QString& title, int width) {
    ui::Dialog::Options options;
    options.title = title;
    options.width = width;
    options.cardColor = ui::color(ui::roles::surface);
    return options;
}

// Drops every character but digits and points, so a minus sign cannot be typed and a figure is
// never negative. It does not count the points: "1.2.3" passes here and is turned down later by
// readFigure.
QString figuresOnly(const QString& text) {
    QString kept;
    for (const QChar c : text) {
        if (c.isDigit() || c == QLatin1Char('.')) kept += c;
    }
    return kept;
}

// A label above a field that takes digits and "." only.
ui::TextField* figureField(const QString& label, const QString& hint, const QString& text, QHBoxLayout* row,
                           QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(ui::textLabel(label, 12, QFont::DemiBold, ui::color(ui::roles::onSurfaceMuted), box));
    auto* field = new ui::TextField(box);
    field->setFilter(figuresOnly);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setPlaceholderText(hint);
    field->setText(text);
    column->addWidget(field);
    // Each box gets the same stretch, so the fields of a row share its width evenly.
    row->addWidget(box, 1);
    return field;
}

// The option keys "amount" and "percent" are the values stored in a draft's discountType; only the
// labels are translated. Changing a key here would break the match with drafts that already carry
// it.
ui::DropDown* makeDiscountTypeBox(const QString& type, QHBoxLayout* row, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    //% "Disc. Type"
    column->addWidget(ui::textLabel(kv::tr("quote_discount_type"), 12, QFont::DemiBold,
                                    ui::color(ui::roles::onSurfaceMuted), box));
    auto* drop = new ui::DropDown(box);
    drop->setObjectName(QStringLiteral("discountTypeBox"));
    //% "Fixed"
    drop->addOption(QStringLiteral("amount"), kv::tr("discount_fixed"));
    //% "Percent"
    drop->addOption(QStringLiteral("percent"), kv::tr("discount_percent"));
    drop->setValue(type);
    column->addWidget(drop);
    row->addWidget(box, 1);
    return drop;
}

// A price as a field shows it: two decimals, more only when the price carries them (a net price).
QString priceText(double price) {
    // Tests whether the price is a whole number of cents. The tolerance is needed because binary
    // fractions are inexact: 19.99 * 100 comes out just under 1999 and must still show as "19.99".
    // A price of 8.3333 gives 833.33, which is 0.33 away from a whole cent, so it keeps its
    // further decimals.
    const double cents = price * 100;
    return std::abs(cents - std::round(cents)) < 1e-6 ? QString::number(price, 'f', 2) : plainNumber(price);
}

}  // namespace

// The base class paints the box first and the hint goes on top, so the order matters. Nothing is
// added once an option is chosen or when there is no hint.
void HintDropDown::paintEvent(QPaintEvent* event) {
    ui::DropDown::paintEvent(event);
    if (currentIndex() >= 0 || placeholderText().isEmpty()) return;
    QPainter p(this);
    p.setPen(ui::color(ui::roles::onSurfaceFaint));
    p.setFont(font());
    const bool rtl = ui::rightToLeft(this);
    // The margins are 14 on the side where the text starts and 38 on the other, 52 in all, and
    // swap for right-to-left. At a width of 200 the hint spans 14 to 162, or 38 to 186 when
    // mirrored.
    const QRectF box(rtl ? 38 : 14, 0, width() - 52, height());
    // AlignAbsolute stops Qt from swapping left and right by itself; the side has already been
    // chosen here, and a second swap would undo it.
    ui::drawTextLine(p, box, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                     fontMetrics().elidedText(placeholderText(), Qt::ElideRight, width() - 52));
}

std::optional<double> readFigure(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// --- Add ---------------------------------------------------------------------------------------------

AddQuoteItemDialog::AddQuoteItemDialog(QWidget* host, ProductWatch products,
                                       std::shared_ptr<AppSettings> settings,
                                       std::function<void(const QuoteItemDraft&)> add)
    //% "Add Quote Item"
    : ui::Dialog(host, dialogOptions(kv::tr("quote_add_item_title"), 520)),
      products_(std::move(products)),
      settings_(std::move(settings)),
      add_(std::move(add)) {
    setObjectName(QStringLiteral("AddQuoteItemDialog"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    search_ = new ui::TextField(body);
    search_->setObjectName(QStringLiteral("productSearch"));
    search_->setLeadingIcon("search");
    search_->setPlaceholderText(kv::tr("quote_search_products_hint"));
    // textEdited fires for the user's typing only, so text set by code does not start a new
    // search.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { watch(text); });
    column->addWidget(search_);
    productBox_ = new HintDropDown(body);
    productBox_->setObjectName(QStringLiteral("productBox"));
    //% "Select product..."
    productBox_->setPlaceholderText(kv::tr("quote_select_product"));
    // The key is the product id as text, looked up in offered_. Because the product found is
    // already in offered_, chooseProduct does not append to that vector while this loop walks it.
    // A key that matches nothing leaves the earlier choice in place.
    connect(productBox_, &ui::DropDown::valueChanged, this, [this](const QString& key) {
        for (const auto& product : offered_) {
            if (QString::number(product.id) == key) chooseProduct(product);
        }
    });
    column->addWidget(productBox_);
    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    quantity_ = figureField(kv::tr("quantity"), QStringLiteral("1"), QStringLiteral("1"), first, body);
    //% "Unit Price"
    price_ = figureField(kv::tr("quote_unit_price"), QStringLiteral("0.00"), {}, first, body);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    // The 20 is only a starting value: choosing a product replaces it with that product's own
    // rate.
    tax_ =
        //% "Tax Rate %"
        figureField(kv::tr("quote_tax_rate"), QStringLiteral("20"), QStringLiteral("20"), second, body);
    discount_ =
        //% "Discount"
        figureField(kv::tr("quote_discount"), QStringLiteral("0"), QStringLiteral("0"), second, body);
    discountType_ = makeDiscountTypeBox(QStringLiteral("amount"), second, body);
    column->addLayout(second);
    bodyLayout()->addWidget(body);

    auto* cancel = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"), {}, this);
    connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    auto* confirm = new ui::Button(ui::Button::Variant::Filled, kv::tr("add_item"), "add", this);
    confirm->setObjectName(QStringLiteral("addItemButton"));
    connect(confirm, &QAbstractButton::clicked, this, [this] { addItem(); });
    addAction(cancel);
    addAction(confirm);
    // Comes last because the first page may be delivered inside this call, and the callback needs
    // productBox_ to exist. The empty search asks for the catalogue's first matches.
    watch({});
}

// Points the product box at a new search. The old subscription is cancelled first, so a late page
// for earlier text cannot overwrite the newer one. Without a product source the box simply stays
// empty.
void AddQuoteItemDialog::watch(const QString& search) {
    watch_.cancel();
    if (!products_) return;
    // The callback can run long after this call, each time the stored products change, so it holds
    // a guarded pointer that turns null when the dialog is gone.
    QPointer<AddQuoteItemDialog> self(this);
    watch_ = products_(
        QuoteProductQuery{.search = search, .offset = 0, .limit = kMatchesOffered},
        [self](const QuoteProductPage& page) {
            // A pending page carries no answer yet, so the products already offered stay until the
            // ready page comes.
            if (!self || page.pending) return;
            self->offered_ = page.products;
            const QString language = self->settings_ ? self->settings_->locale() : QStringLiteral("en");
            // Refilling the box clears its selection, so the chosen product's id is noted first
            // and set again afterwards. This callback replaces offered_ before the options, so
            // that keys from the box are looked up in the new page.
            const QString kept = self->chosen_ ? QString::number(self->chosen_->id) : QString();
            self->productBox_->clearOptions();
            for (const auto& product : page.products) {
                self->productBox_->addOption(QString::number(product.id), product.localizedName(language));
            }
            self->productBox_->setValue(kept);
        });
}

// Also takes a product that is not in the current page: it is then added to offered_ and to the
// box, since the box can only select an option it has.
void AddQuoteItemDialog::chooseProduct(const Product& product) {
    chosen_ = product;
    if (std::none_of(offered_.begin(), offered_.end(),
                     [&](const Product& p) { return p.id == product.id; })) {
        offered_.push_back(product);
        productBox_->addOption(QString::number(product.id),
                               product.localizedName(settings_ ? settings_->locale() : QStringLiteral("en")));
    }
    productBox_->setValue(QString::number(product.id));
    // addItem reads the price back from this text, so decimals cut off here would be lost from the
    // line. That is why priceText shows more than two when a net price needs them.
    price_->setText(priceText(netOfTax(product.price, product.taxRate)));
    tax_->setText(plainNumber(product.taxRate));
}

void AddQuoteItemDialog::addItem() {
    if (!chosen_) {
        ui::postToneNotice(this, kv::tr("snack_please_select_product"), ui::roles::NoticeTone::error);
    } else {
        // Text that does not read counts as 0 and so fails the check below, just like a typed 0.
        const double quantity = readFigure(quantity_->text()).value_or(0);
        const double price = readFigure(price_->text()).value_or(0);
        if (quantity <= 0 || price <= 0) {
            //% "Please enter valid quantity and price"
            ui::NoticeQueue::post(this, {.text = kv::tr("quote_valid_qty_price")});
        } else {
            // The draft starts from the product, which supplies what the dialog has no field for;
            // the typed figures then replace its quantity, price, rate and discount. An unreadable
            // rate or discount becomes 0 and does not block the line.
            QuoteItemDraft draft =
                QuoteItemDraft::fromProduct(*chosen_, settings_ ? settings_->locale() : "en");
            draft.quantity = quantity;
            draft.unitPrice = price;
            draft.taxRate = readFigure(tax_->text()).value_or(0);
            draft.discountType =
                discountType_->value().isEmpty() ? QStringLiteral("amount") : discountType_->value();
            draft.discountValue = readFigure(discount_->text()).value_or(0);
            if (add_) add_(draft);
        }
    }
    // Reached from all branches, including the two that only post a notice, so an early return
    // above would leave the dialog open.
    accept();
}

// --- Edit --------------------------------------------------------------------------------------------

EditQuoteItemDialog::EditQuoteItemDialog(QWidget* host, QuoteItemDraft draft,
                                         std::function<void(const QuoteItemDraft&)> update)
    //% "Edit Item"
    : ui::Dialog(host, dialogOptions(kv::tr("quote_edit_item_title"), 480)),
      draft_(std::move(draft)),
      update_(std::move(update)) {
    setObjectName(QStringLiteral("EditQuoteItemDialog"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* name =
        ui::textLabel(draft_.productName, 12, QFont::Normal, ui::color(ui::roles::onSurfaceMuted), body);
    name->setObjectName(QStringLiteral("productName"));
    column->addWidget(name);
    // The texts are kept because they can be rounded: a quantity of 1.234 shows as "1.23". confirm
    // compares each field with its text here to tell an untouched figure from an edited one, so
    // the fields must be filled with these same strings.
    shownQuantity_ = draft_.quantity == std::floor(draft_.quantity)
                         ? quantityText(draft_.quantity)
                         : QString::number(draft_.quantity, 'f', 2);
    shownPrice_ = priceText(draft_.unitPrice);
    shownTax_ = plainNumber(draft_.taxRate);
    shownDiscount_ = QString::number(draft_.discountValue, 'f', 2);
    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    quantity_ = figureField(kv::tr("quantity"), QStringLiteral("1"), shownQuantity_, first, body);
    price_ = figureField(kv::tr("quote_unit_price"), QStringLiteral("0.00"), shownPrice_, first, body);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    tax_ = figureField(kv::tr("quote_tax_rate"), QStringLiteral("20"), shownTax_, second, body);
    discount_ = figureField(kv::tr("quote_discount"), QStringLiteral("0"), shownDiscount_, second, body);
    discountType_ = makeDiscountTypeBox(draft_.discountType, second, body);
    column->addLayout(second);
    bodyLayout()->addWidget(body);

    auto* cancel = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"), {}, this);
    connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    auto* confirmButton = new ui::Button(ui::Button::Variant::Filled, kv::tr("update_label"), "check", this);
    confirmButton->setObjectName(QStringLiteral("updateButton"));
    connect(confirmButton, &QAbstractButton::clicked, this, [this] { confirm(); });
    addAction(cancel);
    addAction(confirmButton);
}

// Checks the figures, then passes an updated copy of the line to update_ and closes. draft_ itself
// is not changed, so after a refusal the next try still compares against the line as it was
// opened.
void EditQuoteItemDialog::confirm() {
    // A figure left as shown keeps the line's exact value; one that does not read keeps it as well.
    const auto figure = [](const ui::TextField* field, const QString& shown, double current) {
        // With 1.234 shown as "1.23", leaving the field alone returns 1.234, while typing "1.24"
        // returns 1.24. Reading the text every time would round lines nobody edited.
        if (field->text() == shown) return current;
        return readFigure(field->text()).value_or(current);
    };
    const double quantity = figure(quantity_, shownQuantity_, draft_.quantity);
    const double price = figure(price_, shownPrice_, draft_.unitPrice);
    // A cleared field does not read, so it falls back to the line's own value and is judged by
    // that; a typed 0 is refused.
    if (quantity <= 0 || price <= 0) {
        ui::NoticeQueue::post(this,
                              //% "Quantity and price must be > 0"
                              {.text = kv::tr("quote_qty_price_positive"), .owner = this});
        return;
    }
    // Starting from a copy of the line carries over everything the dialog does not edit, such as
    // the product.
    QuoteItemDraft updated = draft_;
    updated.quantity = quantity;
    updated.unitPrice = price;
    updated.taxRate = figure(tax_, shownTax_, draft_.taxRate);
    updated.discountValue = figure(discount_, shownDiscount_, draft_.discountValue);
    if (!discountType_->value().isEmpty()) updated.discountType = discountType_->value();
    if (update_) update_(updated);
    accept();
}

// --- Print settings ----------------------------------------------------------------------------------

QuotePrintSettingsDialog::QuotePrintSettingsDialog(QWidget* host, QuotePrintHeader header,
                                                   std::function<void(const QuotePrintHeader&)> save,
                                                   std::function<void()> saved)
    : ui::Dialog(host, dialogOptions(kv::tr("quote_print_settings"), 420)),
      header_(std::move(header)),
      save_(std::move(save)),
      saved_(std::move(saved)) {
    setObjectName(QStringLiteral("QuotePrintSettingsDialog"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const auto field = [&](const QString& hint, const QString& text) {
        auto* f = new ui::TextField(body);
        f->setPlaceholderText(hint);
        f->setText(text);
        column->addWidget(f);
        return f;
    };
    name_ = field(kv::tr("label_business_name"), header_.merchantName);
    address_ = field(kv::tr("label_address"), header_.merchantAddress);
    phone_ = field(kv::tr("label_phone"), header_.merchantPhone);
    format_ = new HintDropDown(body);
    format_->setObjectName(QStringLiteral("formatBox"));
    format_->setPlaceholderText(kv::tr("label_paper_format"));
    //% "Thermal 80mm"
    format_->addOption(QStringLiteral("mm80"), kv::tr("paper_thermal_80"));
    //% "Thermal 58mm"
    format_->addOption(QStringLiteral("mm58"), kv::tr("paper_thermal_58"));
    //% "A4 Standard"
    format_->addOption(QStringLiteral("a4"), kv::tr("paper_a4_standard"));
    // Set before the signal is connected, so filling the box cannot write to header_. A stored
    // format without an option here, such as "a5", therefore stays in header_.format and is saved
    // again unless the user picks another.
    format_->setValue(header_.format);
    connect(format_, &ui::DropDown::valueChanged, this, [this](const QString& key) { header_.format = key; });
    column->addWidget(format_);
    bodyLayout()->addWidget(body);

    auto* cancel = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"), {}, this);
    connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    auto* confirmButton = new ui::Button(ui::Button::Variant::Filled, kv::tr("save"), "save", this);
    confirmButton->setObjectName(QStringLiteral("saveButton"));
    connect(confirmButton, &QAbstractButton::clicked, this, [this] { confirm(); });
    addAction(cancel);
    addAction(confirmButton);
}

// The format is already in header_, kept current by the box's signal; the three text lines are
// read only now. They go into a copy, so a failed write leaves header_ as it was and a second try
// reads the fields again.
void QuotePrintSettingsDialog::confirm() {
    QuotePrintHeader header = header_;
    header.merchantName = name_->text();
    header.merchantAddress = address_->text();
    header.merchantPhone = phone_->text();
    try {
        if (save_) save_(header);
    } catch (const std::exception&) {
        return;  // the write failed: the dialog stays open
    }
    // Runs only after the write went through, or when there is no save_ to call. saved_ is called
    // after closing and is a member, so the dialog object must still exist once accept returns.
    accept();
    if (saved_) saved_();
}

}  // namespace kv
