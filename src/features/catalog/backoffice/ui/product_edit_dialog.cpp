/*
 * Builds the tabbed form for creating or editing a catalog product and turns its controls into one
 * ProductEditResult. The constructor takes over the plain start values, builds the General and
 * Pricing pages, then loads the fields with updating_ raised so that no listener recomputes a
 * stored price. Tabs that depend on the type or on stock tracking are dropped and built again when
 * these change, so what is typed there lives in members. The prices_ object holds the tax rate and
 * converts between HT and TTC. A valid save passes result() to the answer callback; the dialog
 * finishing passes nullopt.
 */
#include "features/catalog/backoffice/ui/product_edit_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/config/money_format.h"
#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/cached_product_image.h"
#include "core/ui/choice_chip.h"
#include "core/ui/detail_row.h"
#include "core/ui/drop_down.h"
#include "core/ui/form.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/scroll_column.h"
#include "core/ui/section_card.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "core/ui/toggle.h"
#include "features/catalog/backoffice/catalog_edits.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"

namespace kv {
namespace {

// The languages a name can be typed in, and the order in which result() lists names and
// descriptions. Each code is also a key of names_, and result() looks it up with at(), which
// throws if generalPage() made no field for it.
const char* const kLanguages[] = {"en", "fr", "ar"};

// One product type as the chips and the badge show it. The label stays a translation key in this
// static table and is looked up when a control is built, so it follows the language in use by
// then.
struct TypeInfo {
    // Stored as the product's type and compared as text in rebuildTabs() and setType(), where
    // "variable", "bundle" and "service" change the form. Renaming a key means changing those
    // comparisons too.
    const char* key;
    const char* label;  // a translation key
    // Tints the type's chip and, while the type is chosen, inks the badge under the title.
    QRgb colour;
};
// The order here is the order of the chips, laid out two to a row. refreshTypeChips() walks the
// same table, so each entry needs the chip that generalPage() registers under its key.
const TypeInfo kTypes[] = {
    //% "📦 Standard Product"
    {"standard", KV_TR_NOOP("product_type_standard"), ui::roles::tones::info.ink},
    //% "🎨 Variable Product"
    {"variable", KV_TR_NOOP("product_type_variable"), ui::roles::violet},
    //% "🔧 Service (No Stock)"
    {"service", KV_TR_NOOP("product_type_service"), ui::roles::tones::warning.ink},
    //% "📦 Box / Bundle"
    {"bundle", KV_TR_NOOP("product_type_bundle"), ui::roles::teal}};

// Each unit's code, as stored, and its name's translation key.
const std::pair<const char*, const char*> kUnits[] = {
    //% "Pieces"
    {"pcs", KV_TR_NOOP("unit_pieces")},
    //% "Kilogram"
    {"kg", KV_TR_NOOP("unit_kilogram")},
    //% "Gram"
    {"g", KV_TR_NOOP("unit_gram")},
    //% "Liter"
    {"l", KV_TR_NOOP("unit_liter")},
    //% "Milliliter"
    {"ml", KV_TR_NOOP("unit_milliliter")},
    //% "Meter"
    {"m", KV_TR_NOOP("unit_meter")},
    //% "Centimeter"
    {"cm", KV_TR_NOOP("unit_centimeter")},
    {"box", KV_TR_NOOP("unit_box")},
    {"pack", KV_TR_NOOP("unit_pack")},
    {"dozen", KV_TR_NOOP("unit_dozen")}};

// The other languages' rows of the translations section: each language's heading, written in that
// language, and the translation keys of its name and description labels.
struct LanguageRows {
    // Must be one of kLanguages, since the translations section takes the name field for this
    // language from names_.
    const char* code;
    // Holds UTF-8 text and is read with fromUtf8(), unlike the codes, which are plain ASCII and
    // read as Latin-1. Reading a heading as Latin-1 would garble its flag and accents.
    const char* heading;
    const char* name;
    const char* description;
};
// The languages follow the order of kLanguages. The interface language's row is skipped when the
// section is built, because its name already stands in the identity section.
const LanguageRows kLanguageRows[] = {{"en", "🇬🇧 English", KV_TR_NOOP("label_name_english"),
                                       //% "Description (English)"
                                       KV_TR_NOOP("description_english_label")},
                                      {"fr", "🇫🇷 Français", KV_TR_NOOP("label_name_french"),
                                       //% "Description (French)"
                                       KV_TR_NOOP("description_french_label")},
                                      {"ar", "🇸🇦 العربية", KV_TR_NOOP("label_name_arabic"),
                                       //% "Description (Arabic)"
                                       KV_TR_NOOP("description_arabic_label")}};

// Makes an empty price field. The input hint merely asks an on-screen keyboard for digits; what
// may be typed is decided by the filter. "0.00" is a placeholder, so an untouched field still
// reads as empty text, which result() relies on to tell "no cost" from a cost of zero.
ui::TextField* priceField(QWidget* parent, const char* name) {
    auto* f = new ui::TextField(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFilter(priceInputFixup);
    f->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    f->setPlaceholderText(QStringLiteral("0.00"));
    return f;
}

// Makes a titled card that its parent owns. The caller still has to put its content in body() and
// add the card itself to a column.
ui::SectionCard* section(QWidget* parent, std::string_view icon, const QString& title, QRgb colour) {
    return new ui::SectionCard(icon, title, ui::color(colour), parent);
}

// Puts both columns on a new page with stretches of 3 and 2, so of 1000 spare pixels the left gets
// about 600 and the right 400. The layout makes both widgets children of the page; the page has no
// parent yet, and the callers hand it to scrollColumn().
QWidget* twoColumns(QWidget* left, QWidget* right) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(left, 3);
    row->addWidget(right, 2);
    return page;
}

// Installs the layout on the widget, so call it once per widget: Qt refuses a second layout on a
// widget that has one.
QVBoxLayout* columnOf(QWidget* w) {
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(12);
    return c;
}

// For display alone, with one decimal and a dot in any locale: 20 gives "20.0". The rate that is
// saved comes from prices_, not from this text.
QString rateText(double rate) {
    return QString::number(rate, 'f', 1);
}

// A stock quantity as its field shows it: "40", "2.5", "0.125"; empty for none.
QString quantityText(std::optional<double> quantity) {
    // Empty rather than "0", so that quantityOf() turns an untouched field back into none and not
    // into a stock level of zero.
    if (!quantity) return {};
    // Three decimals match what the stock fields accept. 2.5 becomes "2.500", and the loop below
    // cuts it back to "2.5".
    QString text = QString::number(*quantity, 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    // The fixed three decimals put a dot in the text, and it stops the loop before whole digits:
    // 40 goes from "40.000" to "40." and then to "40", not to "4".
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

// A stock field's text as a quantity: none while it is empty or not a number.
std::optional<double> quantityOf(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

}  // namespace

// The title and button texts test the product parameter while it still holds its value: the base
// class is initialised before product_ takes it by move. After that the body must use product_.
// The order of the body matters too, since the pages read taxes_, prices_ and the switch members
// while they are built.
ProductEditDialog::ProductEditDialog(QWidget* host, std::optional<Product> product,
                                     std::vector<Category> categories, Answer answer)
    : ui::EditorDialog(host, {.title = product ? kv::tr("edit_product") : kv::tr("new_product"),
                              .width = 1050,
                              .saveText = product ? kv::tr("save_changes") : kv::tr("label_create_product"),
                              .cancelText = kv::tr("cancel"),
                              .outsideClickCloses = false}),
      product_(std::move(product)),
      categories_(std::move(categories)),
      answer_(std::move(answer)),
      language_(catalogLanguage()) {
    setObjectName(QStringLiteral("productEditDialog"));
    // A new product starts from a default result, so both cases go through the same loading code
    // below. Its type, units and switches therefore come from the defaults of ProductEditResult.
    const ProductEditResult start = product_ ? productEditStart(*product_) : ProductEditResult{};
    // The product's own rate goes into the making of the list, so the choices can take account of
    // it.
    taxes_ = taxChoices(product_ ? std::optional(product_->taxRate) : std::nullopt);
    // Must come before pricingPage(), which selects the drop-down entry from prices_.taxRate().
    // The index is used unchecked, so the list has to hold the entry that taxChoiceIndex() names.
    prices_.setTaxRate(taxes_[static_cast<std::size_t>(taxChoiceIndex(taxes_, start.taxRate))].rate);
    if (product_) {
        // An empty picture location counts as no picture. Otherwise the remove button would show
        // with nothing to remove, and pressing it would mark the product's picture as removed.
        stored_ = product_->image && !product_->image->isEmpty() ? product_->image : std::nullopt;
        // Kept because the interface language's description has no field in this form; result()
        // reads it back from here so that saving does not lose it.
        startDescription_ = product_->description;
        variants_ = product_->variants;
    }
    // What the switches, the type and the stock fields start from, before their controls are made.
    type_ = start.type;
    // Any other stored mode, and not just "ttc", leaves the form in TTC mode.
    htMode_ = start.priceMode == QLatin1String("ht");
    isActive_ = start.isActive;
    isStockable_ = start.isStockable;
    isWeighed_ = start.isWeighed;
    isForSale_ = start.isForSale;
    isRawMaterial_ = start.isRawMaterial;
    isSoldInPos_ = start.isSoldInPos;
    isSoldOnWeb_ = start.isSoldOnWeb;
    isInvoiceable_ = start.isInvoiceable;
    // Stock levels are held as text, not as numbers, because their fields come and go with the
    // Inventory tab. Each new field is filled from these strings and writes back to them.
    minStock_ = quantityText(start.minStock);
    maxStock_ = quantityText(start.maxStock);
    reorderPoint_ = quantityText(start.reorderPoint);
    reorderQty_ = quantityText(start.reorderQty);

    // Under the title: the stored SKU (or a hint) and the type's badge.
    auto* sub = new QWidget(this);
    auto* subRow = new QHBoxLayout(sub);
    subRow->setContentsMargins(0, 0, 0, 0);
    auto* subtitle = new ui::StartLabel(product_ ? product_->sku : kv::tr("fill_in_details"), sub);
    subtitle->setInk(ui::color(ui::roles::onSurfaceMuted));
    subRow->addWidget(subtitle, 1);
    // Left blank here; refreshTypeChips() gives it its text and ink when rebuildTabs() first runs.
    badge_ = new ui::StartLabel({}, sub);
    subRow->addWidget(badge_);
    bodyLayout()->addWidget(sub);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("productTabs"));
    tabs_->setMinimumHeight(560);
    tabs_->setDocumentMode(true);
    // Both pages are made once and kept for the life of the dialog. They become tabs later, in
    // rebuildTabs().
    general_ = generalPage();
    pricing_ = pricingPage();
    bodyLayout()->addWidget(tabs_, 1);

    // Status and tax line over the footer.
    auto* status = new QWidget(this);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    // Blank until refreshFigures() writes the status and tax rate into it.
    statusChip_ = new ui::StartLabel({}, status);
    statusRow->addWidget(statusChip_);
    statusRow->addStretch(1);
    bodyLayout()->addWidget(status);

    // Loaded without setting off the listeners.
    updating_ = true;
    sku_->setText(start.sku);
    barcode_->setText(start.barcode.value_or(QString()));
    for (const LanguageText& t : start.name) {
        // The test is needed because operator[] would add a null field for a language the form
        // does not know, and setText() would then be called on it.
        if (names_.contains(t.language)) names_[t.language]->setText(t.text);
    }
    if (start.description) {
        for (const LanguageText& t : *start.description) {
            // The interface language fails this test too: its description has no field and stays
            // in startDescription_.
            if (descriptions_.contains(t.language)) descriptions_[t.language]->setPlainText(t.text);
        }
    }
    // With updating_ raised, the TTC and HT prices are both shown as stored. Without it, writing
    // the one would recompute the other and could move a stored price by a rounding step.
    sellingTtc_->setText(twoDecimals(start.price.toDouble()));
    sellingHt_->setText(twoDecimals(start.priceHt.toDouble()));
    // A cost the back office never gave stays empty: nothing is sent over it unless typed.
    costHt_->setText(start.costHt ? twoDecimals(start.costHt->toDouble()) : QString());
    costTtc_->setText(start.costTtc ? twoDecimals(start.costTtc->toDouble()) : QString());
    minPrice_->setText(twoDecimals(start.minPrice.toDouble()));
    wholesale_->setText(start.wholesalePrice ? twoDecimals(start.wholesalePrice->toDouble()) : QString());
    // Empty text is the key of the "no category" option, so a product without a category selects
    // that entry. result() reads it back the same way.
    category_->setValue(start.categoryId ? QString::number(*start.categoryId) : QString());
    brand_->setText(start.brand.value_or(QString()));
    plu_->setText(start.pluCode.value_or(QString()));
    format_->setValue(start.barcodeFormat);
    saleUnit_->setValue(start.saleUnit);
    purchaseUnit_->setValue(start.purchaseUnit);
    // A service has no stock, so its switch is hidden. setType() keeps to the same rule when the
    // type changes later.
    stockable_->setVisible(type_ != QLatin1String("service"));
    updating_ = false;

    // Makes the first set of tabs. It waits until here because the inventory and variants pages
    // are built from members that were filled above.
    rebuildTabs();
    refreshFigures();
    refreshPicture();

    // The true or false of save() is dropped here. A refused save has by then already shown its
    // errors and turned to the right tab.
    connect(this, &ui::EditorDialog::saveRequested, this, [this] { save(); });
    connect(this, &ui::Dialog::finished, this, [this] { this->answer_(std::nullopt); });
}

ProductEditDialog::~ProductEditDialog() = default;

ProductEditDialog* ProductEditDialog::open(QWidget* host, std::optional<Product> product,
                                           std::vector<Category> categories, Answer answer) {
    auto* dialog = new ProductEditDialog(host, std::move(product), std::move(categories), std::move(answer));
    // The base class is named because this class's static open() hides the one inherited from
    // Dialog.
    dialog->ui::Dialog::open();
    return dialog;
}

// Makes the controls of the General tab but leaves the text fields empty for the constructor to
// fill. It must run once, after the switch members are set: each switch row takes its first
// position from its member, and the maps and field members are filled here.
QWidget* ProductEditDialog::generalPage() {
    auto* left = new QWidget;
    auto* leftColumn = columnOf(left);
    auto* right = new QWidget;
    auto* rightColumn = columnOf(right);

    // Type
    auto* type = section(left, "category", kv::tr("section_product_type"), ui::roles::highlight);
    // Two by two: four names side by side do not fit the column, and each reads whole on one line.
    auto* chips = new ui::ChoiceChips(2, type);
    for (const TypeInfo& t : kTypes) {
        ui::ChoiceChip* chip =
            chips->add(kv::tr(t.label), {.color = ui::color(t.colour), .textSize = 12, .height = 36});
        chip->setObjectName(QStringLiteral("type_") + QString::fromLatin1(t.key));
        // The key is captured by value, so each chip keeps its own type after the loop has moved
        // on.
        connect(chip, &QAbstractButton::clicked, this,
                [this, key = QString::fromLatin1(t.key)] { setType(key); });
        // refreshTypeChips() finds the chips here without checking, so each type in kTypes must be
        // entered.
        typeChips_[QString::fromLatin1(t.key)] = chip;
    }
    type->body()->addWidget(chips);
    leftColumn->addWidget(type);

    // Identity: the name in the interface language, the SKU and the barcode.
    auto* identity = section(left, "badge", kv::tr("section_product_identity"), ui::roles::highlight);
    identity_ = new ui::Form(identity);
    for (const char* code : kLanguages) {
        auto* f = new ui::TextField(this);
        f->setObjectName(QStringLiteral("name_") + QString::fromLatin1(code));
        // Set on the field itself, so Arabic is typed from the right whatever the interface
        // language is.
        if (QLatin1String(code) == QLatin1String("ar")) f->setLayoutDirection(Qt::RightToLeft);
        names_[QString::fromLatin1(code)] = f;
    }
    // The required name is the one in the interface language, or the English one when that
    // language has no field. With "fr" the French name must be filled in and the English and
    // Arabic ones may stay empty; with a code such as "de" the English one is required.
    ui::TextField* ownName = names_.contains(language_) ? names_[language_] : names_[QStringLiteral("en")];
    ownName->setPlaceholderText(kv::tr("hint_enter_product_name"));
    sku_ = new ui::TextField(this);
    sku_->setObjectName(QStringLiteral("sku"));
    sku_->setPlaceholderText(kv::tr("hint_product_code"));
    barcode_ = new ui::TextField(this);
    barcode_->setObjectName(QStringLiteral("barcode"));
    barcode_->setPlaceholderText(kv::tr("hint_scan_or_enter"));
    // Captures the pointer by value: the check runs at save time, long after this local variable
    // is gone.
    identity_->row(QStringLiteral("name"), kv::tr("label_product_name_req"), ownName).validate([ownName] {
        return ownName->text().isEmpty() ? kv::tr("product_name_required") : QString();
    });
    identity_->row(QStringLiteral("sku"), kv::tr("label_sku_req"), sku_).validate([this] {
        return sku_->text().isEmpty() ? kv::tr("sku_required") : QString();
    });
    identity_->row(QStringLiteral("barcode"), kv::tr("label_barcode_field"), barcode_).besidePrevious();
    identity->body()->addWidget(identity_);
    leftColumn->addWidget(identity);

    // Scale settings, kept whether or not they show: the scale's code and the format of its labels.
    auto* scale = section(left, "scale", kv::tr("section_scale_settings"), ui::roles::tones::warning.ink);
    auto* scaleForm = new ui::Form(scale);
    plu_ = new ui::TextField(scale);
    plu_->setObjectName(QStringLiteral("pluCode"));
    format_ = new ui::DropDown(scale);
    format_->setObjectName(QStringLiteral("barcodeFormat"));
    format_->addOption(QStringLiteral("ean13"), QStringLiteral("EAN-13"));
    format_->addOption(QStringLiteral("code128"), QStringLiteral("Code 128"));
    scaleForm->row(QStringLiteral("plu"), kv::tr("label_plu_code"), plu_);
    scaleForm->row(QStringLiteral("format"), kv::tr("label_barcode_format"), format_).besidePrevious();
    scale->body()->addWidget(scaleForm);
    // Kept so that the weighed switch and setType() can show or hide the whole card. The fields
    // inside keep their values while hidden, and result() still reads them.
    scale_ = scale;
    leftColumn->addWidget(scale);

    // Translations: the other languages' names and descriptions.
    auto* translations = section(left, "translate", kv::tr("section_translations"), ui::roles::violet);
    auto* translationForm = new ui::Form(translations);
    for (const LanguageRows& rows : kLanguageRows) {
        const QString lang = QString::fromLatin1(rows.code);
        // Skips the language whose name field already sits in the identity section, with the same
        // fallback to English as there. Using that field twice would pull it out of its first row.
        // With "fr" the section shows English and Arabic; with an unknown code it shows French and
        // Arabic.
        if (lang == language_ || (!names_.contains(language_) && lang == QLatin1String("en"))) continue;
        auto* description = new ui::TextArea(this);
        description->setObjectName(QStringLiteral("description_") + lang);
        description->setFixedHeight(56);
        if (lang == QLatin1String("ar")) description->setLayoutDirection(Qt::RightToLeft);
        // The skipped language gets no entry here. result() takes a missing entry as the sign to
        // keep the description as it was loaded.
        descriptions_[lang] = description;
        auto* heading = new ui::StartLabel(QString::fromUtf8(rows.heading), translations);
        translationForm->row(QStringLiteral("title_") + lang, {}, heading);
        translationForm->row(QStringLiteral("name_") + lang, kv::tr(rows.name), names_[lang]);
        translationForm->row(QStringLiteral("description_") + lang, kv::tr(rows.description), description);
    }
    translations->body()->addWidget(translationForm);
    leftColumn->addWidget(translations);
    leftColumn->addStretch(1);

    // Picture: a picked file, else the stored picture from a web address only.
    auto* image = section(right, "image", kv::tr("section_product_image"), ui::roles::tones::info.ink);
    preview_ = new QWidget(image);
    image->body()->addWidget(preview_);
    auto* pictureButtons = new QHBoxLayout;
    choose_ = new ui::Button(ui::Button::Variant::Tonal, kv::tr("choose_image"), "upload", image);
    choose_->setObjectName(QStringLiteral("choosePicture"));
    remove_ = new ui::Button(ui::Button::Variant::Text, kv::tr("remove"), "delete", image);
    remove_->setObjectName(QStringLiteral("removePicture"));
    pictureButtons->addWidget(choose_, 1);
    pictureButtons->addWidget(remove_);
    image->body()->addLayout(pictureButtons);
    connect(choose_, &QAbstractButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, kv::tr("choose_image"), {},
            kv::tr("image_files_filter").arg(QStringLiteral("*.png *.jpg *.jpeg *.webp *.gif")));
        // The path is empty when the file dialog is cancelled, and then the current picture stays.
        if (!path.isEmpty()) pickPicture(path);
    });
    connect(remove_, &QAbstractButton::clicked, this, [this] { removePicture(); });
    rightColumn->addWidget(image);

    // Classification
    auto* classification = section(right, "folder", kv::tr("section_classification"), ui::roles::highlight);
    auto* classForm = new ui::Form(classification);
    category_ = new ui::DropDown(classification);
    category_->setObjectName(QStringLiteral("category"));
    // The empty key stands for no category; result() turns it into an absent id.
    category_->addOption({}, kv::tr("no_category_option"));
    for (const Category& c : categories_)
        category_->addOption(QString::number(c.id), c.localizedName(language_));
    brand_ = new ui::TextField(classification);
    brand_->setObjectName(QStringLiteral("brand"));
    brand_->setPlaceholderText(kv::tr("hint_enter_brand"));
    //% "Category"
    classForm->row(QStringLiteral("category"), kv::tr("product_category_label"), category_);
    classForm->row(QStringLiteral("brand"), kv::tr("label_brand"), brand_);
    classification->body()->addWidget(classForm);
    rightColumn->addWidget(classification);

    // Units
    auto* units = section(right, "straighten", kv::tr("section_units"), ui::roles::teal);
    auto* unitForm = new ui::Form(units);
    saleUnit_ = new ui::DropDown(units);
    saleUnit_->setObjectName(QStringLiteral("saleUnit"));
    purchaseUnit_ = new ui::DropDown(units);
    purchaseUnit_->setObjectName(QStringLiteral("purchaseUnit"));
    // Both drop-downs offer the same units under the stored code, so "kg" reads "Kilogram (kg)" in
    // English but is saved as "kg". The list must keep "kg", since turning on the weighed switch
    // selects it.
    for (const auto& [code, name] : kUnits) {
        //% "%1 (%2)"
        const QString text = kv::tr("unit_name_with_code").arg(kv::tr(name), QString::fromLatin1(code));
        saleUnit_->addOption(QString::fromLatin1(code), text);
        purchaseUnit_->addOption(QString::fromLatin1(code), text);
    }
    unitForm->row(QStringLiteral("sale"), kv::tr("label_sale_unit"), saleUnit_);
    unitForm->row(QStringLiteral("purchase"), kv::tr("label_purchase_unit"), purchaseUnit_).besidePrevious();
    units->body()->addWidget(unitForm);
    rightColumn->addWidget(units);

    // Ties a switch row to one bool member of the dialog. The row starts from the member's value,
    // which is why the constructor sets the members before the pages are made, and the member
    // outlives the row that points to it.
    const auto toggle = [this](QWidget* parent, std::string_view icon, const QString& label,
                               const QString& subtitle, bool* flag, QRgb colour, const char* name) {
        auto* row = new ui::ToggleRow(icon, label, subtitle, *flag, ui::color(colour), parent);
        row->setObjectName(QString::fromLatin1(name));
        // Connected before any other listener of the row. Qt calls slots in the order they were
        // connected, so later listeners, such as the one that rebuilds the tabs, already find the
        // new value in the member.
        connect(row, &ui::ToggleRow::toggled, this, [this, flag](bool on) {
            *flag = on;
            // Needed for the active switch, whose state shows in the status line over the footer;
            // the other switches share the call.
            refreshFigures();
        });
        return row;
    };
    auto* purpose = section(right, "flag", kv::tr("section_product_purpose"), ui::roles::tones::success.ink);
    forSale_ = toggle(purpose, "sell", kv::tr("toggle_for_sale"), kv::tr("subtitle_for_sale"), &isForSale_,
                      ui::roles::tones::success.ink, "forSale");
    rawMaterial_ = toggle(purpose, "build", kv::tr("toggle_raw_material"), kv::tr("subtitle_raw_material"),
                          &isRawMaterial_, ui::roles::tones::warning.ink, "rawMaterial");
    purpose->body()->addWidget(forSale_);
    purpose->body()->addWidget(rawMaterial_);
    rightColumn->addWidget(purpose);

    auto* channels =
        section(right, "storefront", kv::tr("section_sales_channels"), ui::roles::tones::info.ink);
    pos_ = toggle(channels, "point_of_sale", kv::tr("toggle_pos_channel"), kv::tr("subtitle_available_pos"),
                  &isSoldInPos_, ui::roles::tones::info.ink, "soldInPos");
    web_ = toggle(channels, "language", kv::tr("toggle_website_channel"), kv::tr("subtitle_available_online"),
                  &isSoldOnWeb_, ui::roles::tones::info.ink, "soldOnWeb");
    invoiceable_ =
        toggle(channels, "description", kv::tr("toggle_quotes_invoices"), kv::tr("subtitle_available_docs"),
               &isInvoiceable_, ui::roles::tones::info.ink, "invoiceable");
    channels->body()->addWidget(pos_);
    channels->body()->addWidget(web_);
    channels->body()->addWidget(invoiceable_);
    rightColumn->addWidget(channels);

    auto* statusCard = section(right, "tune", kv::tr("section_status_props"), ui::roles::violet);
    active_ = toggle(statusCard, "check_circle", kv::tr("toggle_active"), {}, &isActive_,
                     ui::roles::tones::success.ink, "active");
    stockable_ =
        toggle(statusCard, "inventory_2", kv::tr("toggle_stockable"), kv::tr("subtitle_track_inventory"),
               &isStockable_, ui::roles::tones::info.ink, "stockable");
    weighed_ = toggle(statusCard, "scale", kv::tr("toggle_weighed"), kv::tr("subtitle_weighed_desc"),
                      &isWeighed_, ui::roles::tones::warning.ink, "weighed");
    connect(weighed_, &ui::ToggleRow::toggled, this, [this](bool on) {
        // Runs on a change of the switch, not for its starting position, so a weighed product
        // stored in "g" opens with "g". Turning the switch off leaves the unit as it is.
        if (on) saleUnit_->setValue(QStringLiteral("kg"));
        scale_->setVisible(on);
    });
    // The Inventory page is built either with its fields or with the "disabled" notice, so it has
    // to be made again when this switch changes.
    connect(stockable_, &ui::ToggleRow::toggled, this, [this] { rebuildTabs(); });
    statusCard->body()->addWidget(active_);
    statusCard->body()->addWidget(stockable_);
    statusCard->body()->addWidget(weighed_);
    rightColumn->addWidget(statusCard);
    rightColumn->addStretch(1);
    // The row took its starting position before its listener was connected, so the card's first
    // visibility must be set by hand.
    scale_->setVisible(isWeighed_);

    return ui::scrollColumn(twoColumns(left, right), this);
}

// Builds the price fields, the figures beside them and the listeners that keep the pairs in step.
// It needs taxes_ and prices_ ready. The fields are filled later by the constructor, under the
// updating_ guard.
QWidget* ProductEditDialog::pricingPage() {
    auto* left = new QWidget;
    auto* leftColumn = columnOf(left);
    auto* right = new QWidget;
    auto* rightColumn = columnOf(right);

    auto* taxCard = section(left, "percent", kv::tr("section_tax_price_mode"), ui::roles::violet);
    auto* taxRow = new QHBoxLayout;
    auto* taxForm = new ui::Form(taxCard);
    tax_ = new ui::DropDown(taxCard);
    tax_->setObjectName(QStringLiteral("taxRate"));
    // Options are keyed by their place in taxes_, not by the rate, so the choice comes back as an
    // exact list entry and no decimal text has to be parsed. The list must therefore not change
    // after this.
    for (std::size_t i = 0; i < taxes_.size(); ++i) tax_->addOption(QString::number(i), taxes_[i].label);
    // Selected before the listener below is connected. A change announced here would reach
    // recalculateAll(), which uses price fields that do not exist yet.
    tax_->setValue(QString::number(taxChoiceIndex(taxes_, prices_.taxRate())));
    taxForm->row(QStringLiteral("tax"), kv::tr("label_tva_rate"), tax_);
    taxRow->addWidget(taxForm, 1);
    auto* modeBox = new QWidget(taxCard);
    auto* modeColumn = new QVBoxLayout(modeBox);
    modeColumn->setContentsMargins(0, 0, 0, 0);
    modeColumn->addWidget(new ui::StartLabel(kv::tr("label_price_mode"), modeBox));
    auto* modeRow = new QHBoxLayout;
    //% "TTC"
    ttcChip_ = new ui::ChoiceChip(kv::tr("price_mode_ttc"), {.textSize = 12, .height = 36}, modeBox);
    ttcChip_->setObjectName(QStringLiteral("priceModeTtc"));
    //% "HT"
    htChip_ = new ui::ChoiceChip(kv::tr("price_mode_ht"), {.textSize = 12, .height = 36}, modeBox);
    htChip_->setObjectName(QStringLiteral("priceModeHt"));
    // A click toggles a checkable chip by itself, so clicking the active one would clear it.
    // setHtMode() runs on each click, and its refresh checks exactly one of the two again.
    for (auto* chip : {ttcChip_, htChip_}) {
        chip->setCheckable(true);
        modeRow->addWidget(chip);
    }
    modeColumn->addLayout(modeRow);
    taxRow->addWidget(modeBox);
    taxCard->body()->addLayout(taxRow);
    leftColumn->addWidget(taxCard);
    connect(ttcChip_, &QAbstractButton::clicked, this, [this] { setHtMode(false); });
    connect(htChip_, &QAbstractButton::clicked, this, [this] { setHtMode(true); });
    connect(tax_, &ui::DropDown::valueChanged, this, [this](const QString& key) {
        bool ok = false;
        const int index = key.toInt(&ok);
        // A key that is no number, or lies outside the list, leaves the tax rate as it was.
        if (ok && index >= 0 && index < static_cast<int>(taxes_.size()))
            setTaxRate(taxes_[static_cast<std::size_t>(index)].rate);
    });

    auto* sellingCard = section(left, "sell", kv::tr("section_selling_price"), ui::roles::tones::success.ink);
    selling_ = new ui::Form(sellingCard);
    sellingHt_ = priceField(sellingCard, "sellingHt");
    sellingTtc_ = priceField(sellingCard, "sellingTtc");
    selling_->row(QStringLiteral("ht"), kv::tr("label_price_ht"), sellingHt_);
    selling_->row(QStringLiteral("ttc"), kv::tr("label_price_ttc"), sellingTtc_)
        .besidePrevious()
        .validate([this] {
            // The TTC price is checked in both modes: in HT mode it is written from the HT price,
            // so it stands for whichever field was typed in. Zero passes, while empty text does
            // not.
            if (sellingTtc_->text().isEmpty()) return kv::tr("price_required");
            bool ok = false;
            sellingTtc_->text().toDouble(&ok);
            return ok ? QString() : kv::tr("invalid_price");
        });
    sellingCard->body()->addWidget(selling_);
    leftColumn->addWidget(sellingCard);

    auto* costCard =
        section(left, "shopping_cart", kv::tr("section_cost_price"), ui::roles::tones::warning.ink);
    auto* costForm = new ui::Form(costCard);
    costHt_ = priceField(costCard, "costHt");
    costTtc_ = priceField(costCard, "costTtc");
    // A cost is typed as HT in either price mode; its TTC follows. The price mode concerns the
    // selling pair alone.
    costTtc_->setReadOnly(true);
    costForm->row(QStringLiteral("ht"), kv::tr("label_cost_ht"), costHt_);
    costForm->row(QStringLiteral("ttc"), kv::tr("label_cost_ttc"), costTtc_).besidePrevious();
    costCard->body()->addWidget(costForm);
    auto* warning = new ui::Surface(ui::color(ui::roles::tones::danger.container),
                                    ui::color(ui::roles::tones::danger.ink), 8, costCard);
    warning->setObjectName(QStringLiteral("belowCostWarning"));
    auto* warningRow = new QHBoxLayout(warning);
    warningRow->setContentsMargins(10, 6, 10, 6);
    auto* warningText = new ui::StartLabel(kv::tr("price_below_cost_warning"), warning);
    warningText->setInk(ui::color(ui::roles::tones::danger.ink));
    warningRow->addWidget(warningText);
    // Shown or hidden by refreshFigures() according to the margins.
    warning_ = warning;
    costCard->body()->addWidget(warning);
    leftColumn->addWidget(costCard);

    auto* otherCard = section(left, "sell", kv::tr("section_other_prices"), ui::roles::tones::info.ink);
    auto* otherForm = new ui::Form(otherCard);
    minPrice_ = priceField(otherCard, "minPrice");
    wholesale_ = priceField(otherCard, "wholesalePrice");
    otherForm->row(QStringLiteral("min"), kv::tr("label_min_price"), minPrice_);
    otherForm->row(QStringLiteral("wholesale"), kv::tr("label_wholesale_price"), wholesale_).besidePrevious();
    otherCard->body()->addWidget(otherForm);
    leftColumn->addWidget(otherCard);
    leftColumn->addStretch(1);

    auto* marginCard =
        section(right, "analytics", kv::tr("section_margin_analysis"), ui::roles::tones::success.ink);
    // The order must match the margins array in refreshFigures(), which fills these rows by
    // position. A row added here without a value there would read past the end of that array.
    for (const char* key :
         {"margin_brute", "margin_taux_marge", "margin_taux_marque", "margin_coefficient"}) {
        auto* row = new ui::DetailRow(kv::tr(key), {}, marginCard);
        marginCard->body()->addWidget(row);
        marginRows_.push_back(row);
    }
    rightColumn->addWidget(marginCard);
    auto* overviewCard =
        section(right, "receipt_long", kv::tr("section_price_overview"), ui::roles::tones::info.ink);
    // Filled by position as well, from the overview and inks arrays in refreshFigures(): the two
    // selling prices, the two costs, then the tax rate.
    for (const QString& label : {kv::tr("label_price_ht"), kv::tr("label_price_ttc"), kv::tr("label_cost_ht"),
                                 kv::tr("label_cost_ttc"), kv::tr("totals_tva")}) {
        auto* row = new ui::DetailRow(label, {}, overviewCard);
        overviewCard->body()->addWidget(row);
        overviewRows_.push_back(row);
    }
    rightColumn->addWidget(overviewCard);
    rightColumn->addStretch(1);

    // The pairs in step: the field typed in leads, its pair follows; the guard keeps a written
    // value from coming back.
    // Each reads its field's text as it is now: a filtered field may announce a refused text after
    // the one it kept.
    connect(sellingTtc_, &QLineEdit::textChanged, this, [this] {
        // In HT mode this field is the follower, so a change in it must not write back. Otherwise
        // it leads: at a 20% rate, typing 120 writes the matching HT of 100. That write sets off
        // the HT listener, which finds updating_ raised and just refreshes the figures.
        if (updating_ || htMode_) return refreshFigures();
        updating_ = true;
        sellingHt_->setText(prices_.htFromTtc(sellingTtc_->text()));
        updating_ = false;
        refreshFigures();
    });
    connect(sellingHt_, &QLineEdit::textChanged, this, [this] {
        // The mirror of the listener above. Since each tests the mode the opposite way, one
        // selling field at a time can lead.
        if (updating_ || !htMode_) return refreshFigures();
        updating_ = true;
        sellingTtc_->setText(prices_.ttcFromHt(sellingHt_->text()));
        updating_ = false;
        refreshFigures();
    });
    connect(costHt_, &QLineEdit::textChanged, this, [this] {
        // No mode is tested here, because the cost's HT leads in both. While the form is loading,
        // the stored TTC cost is left alone.
        if (updating_) return refreshFigures();
        updating_ = true;
        costTtc_->setText(prices_.ttcFromHt(costHt_->text()));
        updating_ = false;
        refreshFigures();
    });
    connect(costTtc_, &QLineEdit::textChanged, this, [this] {
        if (updating_) return refreshFigures();
        updating_ = true;
        costHt_->setText(prices_.htFromTtc(costTtc_->text()));
        updating_ = false;
        refreshFigures();
    });
    for (auto* f : {minPrice_, wholesale_})
        connect(f, &QLineEdit::textChanged, this, [this] { refreshFigures(); });
    return ui::scrollColumn(twoColumns(left, right), this);
}

// Lists the variants loaded with the product, read-only. Called from rebuildTabs() for the type
// "variable"; each call makes a fresh page, which is deleted at the next rebuild. A new product
// has none and gets the hint instead.
QWidget* ProductEditDialog::variantsPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new ui::StartLabel(kv::tr("product_variants_title"), page), 1);
    auto* add = new ui::Button(ui::Button::Variant::Tonal, kv::tr("add_variant"), "add", page);
    connect(add, &QAbstractButton::clicked, this, [this] {
        //% "Variants are created in the back office, not at the terminal"
        ui::NoticeQueue::post(this, {.text = kv::tr("variant_creation_elsewhere")});
    });
    heading->addWidget(add);
    column->addLayout(heading);
    if (variants_.empty()) {
        column->addWidget(new ui::StartLabel(kv::tr("no_variants_yet"), page));
        column->addWidget(new ui::StartLabel(kv::tr("add_variants_hint"), page));
    }
    for (std::size_t i = 0; i < variants_.size(); ++i) {
        auto* row = new QHBoxLayout;
        // Rows are numbered from 1 for the reader; the number is just the place in the list.
        row->addWidget(new ui::StartLabel(QString::number(i + 1), page));
        row->addWidget(new ui::StartLabel(variants_[i].sku, page), 1);
        // Shown only: the product's save carries no variants, so none is offered for removal here.
        row->addWidget(new ui::StartLabel(MoneyFormat{}(variants_[i].price), page));
        column->addLayout(row);
    }
    column->addStretch(1);
    return page;
}

// Made for the type "bundle". The page holds no state, so nothing is lost when a rebuild throws it
// away.
QWidget* ProductEditDialog::bundlePage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    //% "Bundle Components"
    column->addWidget(new ui::StartLabel(kv::tr("bundle_components_title"), page));
    column->addWidget(new ui::StartLabel(kv::tr("add_bundle_hint"), page));
    auto* add = new ui::Button(ui::Button::Variant::Tonal, kv::tr("add_component"), "add", page);
    connect(add, &QAbstractButton::clicked, this, [this] {
        //% "Bundle components are chosen in the back office, not at the terminal"
        ui::NoticeQueue::post(this, {.text = kv::tr("bundle_components_elsewhere")});
    });
    column->addWidget(add, 0, Qt::AlignLeading);
    column->addStretch(1);
    return page;
}

// Built anew at each rebuild, in one of two forms chosen by isStockable_. Its fields can vanish at
// any rebuild, so result() reads the text members and never these widgets.
QWidget* ProductEditDialog::inventoryPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    // The typed levels stay in their members while this notice shows. They come back when tracking
    // is turned on again, and result() reads them in either case.
    if (!isStockable_) {
        column->addStretch(1);
        //% "Stock tracking is disabled"
        column->addWidget(new ui::StartLabel(kv::tr("stock_tracking_disabled"), page), 0, Qt::AlignHCenter);
        //% "Turn on \"%1\" in the %2 tab to manage this product's stock"
        column->addWidget(
            new ui::StartLabel(
                kv::tr("stock_tracking_disabled_hint").arg(kv::tr("toggle_stockable"), kv::tr("tab_general")),
                page),
            0, Qt::AlignHCenter);
        column->addStretch(1);
        return page;
    }
    auto* levels = section(page, "inventory_2", kv::tr("section_stock_levels"), ui::roles::tones::info.ink);
    auto* form = new ui::Form(levels);
    // Quantities (up to three decimals, as weighed stock has), kept across the rebuilds of this page.
    const auto field = [this, levels](QString* value, const char* name) {
        auto* f = new ui::NumberField(3, levels);
        f->setObjectName(QString::fromLatin1(name));
        // Filled before the listener is connected, so building the page does not write to the
        // member.
        f->setText(*value);
        f->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // Written through at each change, so no step is needed to rescue the text before a
        // rebuild. With "2.5" typed, turning stock tracking off and on again gives a new field
        // that shows "2.5".
        connect(f, &QLineEdit::textChanged, this, [value](const QString& t) { *value = t; });
        return f;
    };
    form->row(QStringLiteral("min"), kv::tr("label_minimum_stock"), field(&minStock_, "minStock"));
    form->row(QStringLiteral("max"), kv::tr("label_maximum_stock"), field(&maxStock_, "maxStock"))
        .besidePrevious();
    form->row(QStringLiteral("point"), kv::tr("label_reorder_point"), field(&reorderPoint_, "reorderPoint"));
    form->row(QStringLiteral("qty"), kv::tr("label_reorder_qty"), field(&reorderQty_, "reorderQty"))
        .besidePrevious();
    levels->body()->addWidget(form);
    column->addWidget(levels);
    auto* info = section(page, "info", kv::tr("section_inventory_info"), ui::roles::violet);
    auto* bullets = new ui::StartLabel(kv::tr("inventory_info_bullets"), info);
    bullets->setWordWrap(true);
    info->body()->addWidget(bullets);
    column->addWidget(info);
    column->addStretch(1);
    return page;
}

// Empties the tab bar and fills it for the current type_ and isStockable_, which must be set
// beforehand. General and Pricing come first, then Variants or Bundle if the type calls for it,
// then Inventory: three or four tabs in all.
void ProductEditDialog::rebuildTabs() {
    // Read before the tabs go, since removing them moves the current index. It is -1 on the first
    // run, when there are no tabs yet.
    const int current = tabs_->currentIndex();
    while (tabs_->count() > 0) {
        QWidget* page = tabs_->widget(0);
        tabs_->removeTab(0);
        // removeTab() does not delete the page, so the ones made for this rebuild are deleted
        // here. The two lasting pages must be spared: their fields hold what the user typed.
        if (page != general_ && page != pricing_) page->deleteLater();
    }
    tabs_->addTab(general_, kv::tr("tab_general"));
    tabs_->addTab(pricing_, kv::tr("tab_pricing"));
    if (type_ == QLatin1String("variable")) tabs_->addTab(variantsPage(), kv::tr("tab_variants"));
    if (type_ == QLatin1String("bundle")) tabs_->addTab(bundlePage(), kv::tr("tab_bundle"));
    tabs_->addTab(inventoryPage(), kv::tr("tab_inventory_tab"));
    // Keeps the user's place as far as the new set allows: -1 becomes 0, and index 3 becomes 2
    // when the fourth tab has gone.
    tabs_->setCurrentIndex(std::clamp(current, 0, tabs_->count() - 1));
    refreshTypeChips();
}

// Reads the tab bar itself, so the titles come in the order shown and match the last rebuild.
QStringList ProductEditDialog::tabTitles() const {
    QStringList titles;
    for (int i = 0; i < tabs_->count(); ++i) titles << tabs_->tabText(i);
    return titles;
}

// Switches the form to another type. Going to "service" turns stock tracking and weighing off;
// going back shows the stock switch again but does not turn it on.
void ProductEditDialog::setType(const QString& type) {
    // A click may have changed the check mark of the chip that was already active, so the marks
    // are set again even though the type stays.
    if (type == type_) return refreshTypeChips();
    type_ = type;
    if (type == QLatin1String("service")) {
        // The members are cleared before the switches, because changing the stock switch can
        // itself rebuild the tabs, and that rebuild has to see the final values.
        isStockable_ = false;
        isWeighed_ = false;
        stockable_->setChecked(false);
        weighed_->setChecked(false);
        scale_->setVisible(false);
    }
    stockable_->setVisible(type != QLatin1String("service"));
    rebuildTabs();
    // The General tab holds the chips and is first for all types. The index kept by the rebuild
    // could point at a different page once a middle tab has come or gone.
    tabs_->setCurrentIndex(0);
}

// Sets all the chips, not just the new one, so the previous choice is cleared as well. The badge
// takes the text and ink of the match and keeps what it had if type_ is not in the table.
void ProductEditDialog::refreshTypeChips() {
    for (const TypeInfo& t : kTypes) {
        const QString key = QString::fromLatin1(t.key);
        typeChips_[key]->setChecked(key == type_);
        if (key == type_) {
            badge_->setText(kv::tr(t.label));
            badge_->setInk(ui::color(t.colour));
        }
    }
}

// The rate must reach prices_ before the recalculation, which converts with it. Setting the
// drop-down as well keeps it right when the call did not come from there.
void ProductEditDialog::setTaxRate(double rate) {
    prices_.setTaxRate(rate);
    tax_->setValue(QString::number(taxChoiceIndex(taxes_, rate)));
    recalculateAll();
}

// Converts the pairs again after a change of rate, keeping the price that leads. In TTC mode a
// price of 120 stays while its HT goes from 100 at 20% to about 109.09 at 10%; in HT mode the HT
// stays and the TTC moves. The cost keeps its HT in both modes.
void ProductEditDialog::recalculateAll() {
    // Without the guard, the TTC cost written below would set off its own listener, which would
    // work the HT cost out again from the rounded TTC.
    updating_ = true;
    if (htMode_) {
        sellingTtc_->setText(prices_.ttcFromHt(sellingHt_->text()));
    } else {
        sellingHt_->setText(prices_.htFromTtc(sellingTtc_->text()));
    }
    costTtc_->setText(prices_.ttcFromHt(costHt_->text()));
    updating_ = false;
    refreshFigures();
}

// Changes which selling field can be typed in and which one leads. No amount is converted, so
// switching back and forth cannot shift a price by rounding.
void ProductEditDialog::setHtMode(bool ht) {
    htMode_ = ht;
    refreshFigures();
}

// Compares HT with HT, so the tax rate does not enter into the margin. It reads the fields as they
// stand and can be called between edits.
ProductPricing::Margins ProductEditDialog::margins() const {
    return ProductPricing::margins(sellingHt_->text(), costHt_->text());
}

// Asks whether the warning itself is hidden, not whether it is visible: isVisible() would be false
// while another tab is in front, even with the price below cost.
bool ProductEditDialog::showsBelowCostWarning() const {
    return !warning_->isHidden();
}

// Brings all that is derived from the fields and switches up to date: mode chips, read-only
// states, warning, margins, overview and status line. It changes no price text, so the listeners
// can call it freely without starting another round.
void ProductEditDialog::refreshFigures() {
    // Nothing can be shown until pricingPage() has made its rows.
    if (!marginRows_.size() || !overviewRows_.size()) return;
    ttcChip_->setChecked(!htMode_);
    htChip_->setChecked(htMode_);
    // The follower of the selling pair is locked; text typed there would not reach the leading
    // field.
    sellingHt_->setReadOnly(!htMode_);
    sellingTtc_->setReadOnly(htMode_);
    const ProductPricing::Margins m = margins();
    warning_->setVisible(m.belowCost);
    const auto tone = [](bool good) {
        return ui::color(good ? ui::roles::tones::success.ink : ui::roles::tones::danger.ink);
    };
    const MoneyFormat money;
    // One entry per margin row, in the order in which pricingPage() made them: the text and
    // whether it gets the good colour. Breaking even counts as good, so a gross margin of 0
    // passes; the coefficient is judged against 1 instead of 0.
    const std::pair<QString, bool> margins[] = {{money(m.gross), m.gross >= 0},
                                                {m.marginRateText(), m.marginRate >= 0},
                                                {m.markupRateText(), m.markupRate >= 0},
                                                {m.coefficientText(), m.coefficient >= 1}};
    for (std::size_t i = 0; i < marginRows_.size(); ++i) {
        marginRows_[i]->setValue(margins[i].first);
        marginRows_[i]->setValueColor(tone(margins[i].second));
    }
    const QString overview[] = {money(priceOf(sellingHt_->text())), money(priceOf(sellingTtc_->text())),
                                money(priceOf(costHt_->text())), money(priceOf(costTtc_->text())),
                                rateText(prices_.taxRate()) + QLatin1Char('%')};
    const QRgb inks[] = {ui::roles::tones::success.ink, ui::roles::tones::success.ink,
                         ui::roles::tones::warning.ink, ui::roles::tones::warning.ink,
                         ui::roles::tones::info.ink};
    for (std::size_t i = 0; i < overviewRows_.size(); ++i) {
        overviewRows_[i]->setValue(overview[i]);
        overviewRows_[i]->setValueColor(ui::color(inks[i]));
    }
    if (statusChip_) {
        //% "%1  ·  TVA %2%"
        statusChip_->setText(kv::tr("product_status_tax")
                                 .arg(isActive_ ? kv::tr("toggle_active") : kv::tr("label_inactive"),
                                      rateText(prices_.taxRate())));
        statusChip_->setInk(ui::color(isActive_ ? ui::roles::tones::success.ink : ui::roles::onSurfaceMuted));
    }
}

// The stored picture stays known beside the picked one. It is not marked as removed, so after a
// plain pick result() carries the new path alone.
void ProductEditDialog::pickPicture(const QString& path) {
    picked_ = path;
    refreshPicture();
}

void ProductEditDialog::removePicture() {
    // A picked picture is forgotten; a stored one is removed from the product when it is saved.
    if (stored_) storedRemoved_ = true;
    picked_.reset();
    stored_.reset();
    refreshPicture();
}

// Makes a new preview widget for the present picked_ and stored_ and puts it where the old one
// was. It needs preview_ to be in its parent's layout, as generalPage() leaves it.
void ProductEditDialog::refreshPicture() {
    // A picked file is this terminal's own; a stored location is only ever loaded as a web address.
    // Either fills the box across the column, cropped.
    auto* replacement = new ui::CachedProductImage(
        {.imageUrl = stored_,
         .localFile = picked_,
         .height = 180,
         .placeholderColor = ui::color(ui::roles::surfaceMuted),
         .placeholderIcon = ui::icon::qicon("image", ui::color(ui::roles::onSurfaceFaint)),
         .iconSize = 48,
         .placeholderText = kv::tr("no_image_selected"),
         .errorText = picked_ ? kv::tr("failed_to_load_image") : kv::tr("image_unavailable"),
         .radius = 12},
        preview_->parentWidget());
    replacement->setObjectName(QStringLiteral("picturePreview"));
    // The same height with or without a picture, so the cards below do not jump when it changes.
    replacement->setFixedHeight(180);
    // The layout hands back the item that held the old preview: it is ours to delete.
    if (auto* layout = preview_->parentWidget()->layout())
        delete layout->replaceWidget(preview_, replacement);
    preview_->deleteLater();
    preview_ = replacement;
    // Either kind of picture can be changed or removed; with neither, the remove button is hidden.
    const bool shown = picked_ || stored_;
    choose_->setText(shown ? kv::tr("change_image") : kv::tr("choose_image"));
    remove_->setVisible(shown);
}

// Collects the form's present state and changes nothing. It does not validate: save() does that
// first, and a caller that skips save() can get empty names or an empty SKU.
ProductEditResult ProductEditDialog::result() const {
    ProductEditResult r;
    r.sku = sku_->text();
    r.barcode = barcode_->text().isEmpty() ? std::nullopt : std::optional(barcode_->text());
    for (const char* code : kLanguages) {
        const QString lang = QString::fromLatin1(code);
        const QString text = names_.at(lang)->text();
        // An emptied name is left out of the list instead of being sent as an empty text.
        if (!text.isEmpty()) r.name.push_back({lang, text});
    }
    LanguageTexts description;
    for (const char* code : kLanguages) {
        const QString lang = QString::fromLatin1(code);
        QString text;
        // A language with a field is taken from that field even when it is empty, so clearing a
        // description does drop it. The loaded text is used just where there is no field.
        if (const auto it = descriptions_.find(lang); it != descriptions_.end()) {
            text = it->second->toPlainText();
        } else if (startDescription_ && startDescription_->is_object() && startDescription_->contains(code) &&
                   (*startDescription_)[code].is_string()) {
            // The interface language's description has no field: it stays as loaded.
            text = QString::fromStdString((*startDescription_)[code].get<std::string>());
        }
        if (!text.isEmpty()) description.push_back({lang, text});
    }
    // With no text in any language, the description is left unassigned instead of being set to an
    // empty list.
    if (!description.empty()) r.description = std::move(description);
    const QString category = category_->value();
    r.categoryId = category.isEmpty() ? std::nullopt : std::optional(category.toLongLong());
    r.price = moneyOf(sellingTtc_->text());
    r.priceHt = moneyOf(sellingHt_->text());
    // The HT field decides for both, since the TTC cost is derived from it. An empty HT cost sends
    // no cost at all, whatever the TTC field shows.
    if (costHt_->text().isEmpty()) {
        r.costHt.reset();
        r.costTtc.reset();
    } else {
        r.costHt = moneyOf(costHt_->text());
        r.costTtc = moneyOf(costTtc_->text());
    }
    r.minPrice = moneyOf(minPrice_->text());
    if (!wholesale_->text().isEmpty()) {
        bool ok = false;
        const double w = wholesale_->text().toDouble(&ok);
        // Reached only for text that parses as a number; an empty field or other text leaves the
        // wholesale price unassigned.
        if (ok) r.wholesalePrice = Money::tryFromDouble(w);
    }
    r.taxRate = prices_.taxRate();
    r.isWeighed = isWeighed_;
    r.isActive = isActive_;
    r.isStockable = isStockable_;
    r.isForSale = isForSale_;
    r.isRawMaterial = isRawMaterial_;
    r.isSoldInPos = isSoldInPos_;
    r.isSoldOnWeb = isSoldOnWeb_;
    r.isInvoiceable = isInvoiceable_;
    r.type = type_;
    // The two picture values are separate: the path of a newly picked file, if there is one, and
    // whether a stored picture was removed.
    r.imagePath = picked_;
    r.imageRemoved = storedRemoved_;
    r.priceMode = htMode_ ? QStringLiteral("ht") : QStringLiteral("ttc");
    r.brand = brand_->text().isEmpty() ? std::nullopt : std::optional(brand_->text());
    r.pluCode = plu_->text().isEmpty() ? std::nullopt : std::optional(plu_->text());
    r.barcodeFormat = format_->value();
    r.saleUnit = saleUnit_->value();
    r.purchaseUnit = purchaseUnit_->value();
    // Taken from the text members, since the Inventory fields may have been deleted by a rebuild
    // or never made when stock is not tracked.
    r.minStock = quantityOf(minStock_);
    r.maxStock = quantityOf(maxStock_);
    r.reorderPoint = quantityOf(reorderPoint_);
    r.reorderQty = quantityOf(reorderQty_);
    return r;
}

// Answers with the result when both checked forms are valid, and returns false without answering
// otherwise. It does not close the dialog itself.
bool ProductEditDialog::save() {
    const bool identityOk = identity_->validateAll();
    // Both forms are checked before either outcome is acted on, so the errors on the Pricing tab
    // are marked even when the identity fields fail too.
    const bool pricesOk = selling_->validateAll();
    if (!identityOk) {
        // Identity errors come first when both forms fail. The tab is chosen by its page, not by
        // number, so it does not depend on the tab order.
        tabs_->setCurrentWidget(general_);
        return false;
    }
    if (!pricesOk) {
        tabs_->setCurrentWidget(pricing_);
        return false;
    }
    answer_(result());
    return true;
}

}  // namespace kv
