#include "features/purchases/presentation/widgets/purchase_order_editor.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include "core/errors/error_helpers.h"
#include "core/errors/failure.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/date_picker.h"
#include "core/ui/drop_down.h"
#include "core/ui/labels.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "core/ui/toggle.h"
#include "features/purchases/presentation/widgets/purchase_widgets.h"

namespace kv {
namespace {

using Tone = ui::roles::NoticeTone;
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");

std::optional<double> number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString quantityShown(double quantity) {
    return quantity == static_cast<double>(static_cast<long long>(quantity))
               ? QString::number(quantity, 'f', 0)
               : QString::number(quantity, 'f', 2);
}

// A typed amount keeps its leading part of digits, a point and `decimals` decimals.
void keepLeading(ui::TextField* field, int decimals) {
    QObject::connect(field, &QLineEdit::textEdited, field, [field, decimals](const QString& typed) {
        const QString kept = purchasing::leadingAmount(typed, decimals);
        if (kept != typed) field->setText(kept);
    });
}

ui::TextField* amountField(const QString& text, int decimals, int width) {
    auto* field = new ui::TextField;
    field->setText(text);
    field->setAlignment(Qt::AlignCenter);
    field->setFixedWidth(width);
    keepLeading(field, decimals);
    return field;
}

QLabel* label(const QString& text, bool strong = false) {
    return ui::textLabel(text, 13, strong ? QFont::DemiBold : QFont::Normal,
                         ui::color(strong ? ui::roles::onSurface : ui::roles::onSurfaceMuted), nullptr);
}

// The unit types a line is ordered in, and the translation keys of their names.
const std::pair<const char*, const char*> kUnitTypes[] = {{"single", KV_TR_NOOP("unit_single")},
                                                          {"box", KV_TR_NOOP("unit_box")},
                                                          {"pack", KV_TR_NOOP("unit_pack")},
                                                          {"carton", KV_TR_NOOP("unit_carton")},
                                                          {"dozen", KV_TR_NOOP("unit_dozen")}};

// The statuses an order is given in the editor, and their names' keys.
const std::pair<const char*, const char*> kStatuses[] = {
    {"draft", KV_TR_NOOP("status_draft")},        {"pending", KV_TR_NOOP("status_pending")},
    {"approved", KV_TR_NOOP("status_approved")},  {"ordered", KV_TR_NOOP("status_ordered")},
    {"received", KV_TR_NOOP("status_received")},  {"partial", KV_TR_NOOP("status_partial")},
    {"cancelled", KV_TR_NOOP("status_cancelled")}};

// A drop-down of `choices` set to `current`; a word outside them is offered as it stands.
template <std::size_t N>
ui::DropDown* choiceField(const std::pair<const char*, const char*> (&choices)[N], const QString& current) {
    auto* field = new ui::DropDown;
    bool known = false;
    for (const auto& [key, name] : choices) {
        field->addOption(QString::fromLatin1(key), kv::tr(name));
        known = known || current == QLatin1String(key);
    }
    if (!known && !current.isEmpty()) field->addOption(current, current);
    field->setValue(current);
    return field;
}

// A field under its small bold label; a required one's label ends with a red " *".
QWidget* fieldColumn(const QString& title, QWidget* control, bool required = false) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new QHBoxLayout;
    caption->setSpacing(0);
    caption->addWidget(ui::textLabel(title, 12, QFont::DemiBold,
                                     ui::color(required ? ui::roles::onSurface : ui::roles::onSurfaceMuted),
                                     nullptr));
    if (required) {
        caption->addWidget(ui::textLabel(QStringLiteral(" *"), 12, QFont::DemiBold,
                                         ui::color(ui::roles::tones::danger.ink), nullptr));
    }
    caption->addStretch(1);
    column->addLayout(caption);
    column->addWidget(control);
    column->addStretch(1);
    return box;
}

}  // namespace

PurchaseOrderEditor::PurchaseOrderEditor(QWidget* host, std::optional<PurchaseOrder> order, Hooks hooks)
    : ui::EditorDialog(host,
                       EditorOptions{.title = kv::tr(order ? "edit_purchase_order" : "new_purchase_order"),
                                     .width = 1100,
                                     .saveText = kv::tr(order ? "update_order" : "create_order"),
                                     .cancelText = {},
                                     .outsideClickCloses = false}),
      hooks_(std::move(hooks)),
      editing_(std::move(order)) {
    auto* body = bodyLayout();
    body->setSpacing(10);
    subtitle_ = label(editing_ ? QStringLiteral("Update order #") + editing_->orderNumber
                               : kv::tr("purchase_order_subtitle"));
    subtitle_->setObjectName(QStringLiteral("editorSubtitle"));
    body->addWidget(subtitle_);

    // Supplier, reference and status.
    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    supplier_ = new ui::DropDown;
    supplier_->setObjectName(QStringLiteral("supplierField"));
    supplier_->setPlaceholderText(kv::tr("field_supplier_hint"));
    auto* supplierRow = new QHBoxLayout;
    supplierRow->setContentsMargins(0, 0, 0, 0);
    supplierRow->addWidget(supplier_, 1);
    // Shown when the suppliers could not be read: reads them again.
    retry_ = new ui::Button(ui::Button::Variant::Tonal, kv::tr("retry"), "refresh");
    retry_->setObjectName(QStringLiteral("retrySuppliers"));
    retry_->hide();
    connect(retry_, &QAbstractButton::clicked, this, [this] {
        retry_->hide();
        [[maybe_unused]] auto again = loadSuppliers();
    });
    supplierRow->addWidget(retry_);
    auto* supplierBox = new QWidget;
    supplierBox->setLayout(supplierRow);
    first->addWidget(fieldColumn(kv::tr("field_supplier"), supplierBox, true), 3);
    reference_ = new ui::TextField;
    reference_->setObjectName(QStringLiteral("referenceField"));
    reference_->setReadOnly(true);
    reference_->setPlaceholderText(kv::tr("auto_generated"));
    reference_->setText(editing_ ? editing_->orderNumber : QStringLiteral("Auto-generated"));
    ui::setInk(reference_, ui::color(ui::roles::onSurfaceMuted));
    first->addWidget(fieldColumn(kv::tr("field_reference"), reference_), 2);
    status_ =
        choiceField(kStatuses, editing_ ? editing_->status : QString::fromLatin1(PurchaseOrder::kDraft));
    status_->setObjectName(QStringLiteral("statusField"));
    first->addWidget(fieldColumn(kv::tr("field_status"), status_), 2);
    body->addLayout(first);

    // Dates and VAT.
    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    orderDate_ = editing_ ? editing_->orderDate.toLocalTime().date() : QDate::currentDate();
    if (editing_) {
        if (editing_->expectedDeliveryDate)
            expectedDate_ = editing_->expectedDeliveryDate->toLocalTime().date();
    } else {
        expectedDate_ = orderDate_.addDays(7);
    }
    orderDateButton_ = new ui::Button(ui::Button::Variant::Outlined, {}, "event");
    expectedButton_ = new ui::Button(ui::Button::Variant::Outlined, {}, "event");
    connect(orderDateButton_, &QAbstractButton::clicked, this, [this] {
        QPointer<PurchaseOrderEditor> self(this);
        ui::pickDate(this,
                     {.initial = orderDate_,
                      .minimum = QDate::currentDate().addDays(-365),
                      .maximum = QDate::currentDate().addDays(365),
                      .title = kv::tr("field_order_date")},
                     [self](std::optional<QDate> d) {
                         if (self && d) self->setOrderDate(*d);
                     });
    });
    connect(expectedButton_, &QAbstractButton::clicked, this, [this] {
        QPointer<PurchaseOrderEditor> self(this);
        ui::pickDate(this,
                     {.initial = expectedDate_.value_or(orderDate_.addDays(7)),
                      .minimum = orderDate_,
                      .maximum = QDate::currentDate().addDays(365),
                      .title = kv::tr("field_expected_delivery")},
                     [self](std::optional<QDate> d) {
                         if (self && d) self->setExpectedDate(*d);
                     });
    });
    second->addWidget(fieldColumn(kv::tr("field_order_date"), orderDateButton_), 1);
    second->addWidget(fieldColumn(kv::tr("field_expected_delivery"), expectedButton_), 1);
    setOrderDate(orderDate_);
    setExpectedDate(expectedDate_);
    // No payment status is offered: the back office takes none with an order (its payments set it),
    // so a choice made here would be lost on saving.
    vat_ = new ui::ToggleSwitch(ui::color(ui::roles::tones::success.ink));
    vat_->setCheckable(true);
    vat_->setChecked(editing_ ? editing_->taxAmount > 0 : true);
    connect(vat_, &QAbstractButton::toggled, this, [this] { rebuildLines(); });
    second->addWidget(fieldColumn(kv::tr("field_vat"), vat_), 1);
    body->addLayout(second);

    auto* itemsRow = new QHBoxLayout;
    linesTitle_ = label({}, true);
    linesTitle_->setObjectName(QStringLiteral("linesTitle"));
    itemsRow->addWidget(linesTitle_);
    itemsRow->addStretch(1);
    auto* catalog = new ui::Button(ui::Button::Variant::Tonal, kv::tr("catalog"), "grid_view");
    catalog->setObjectName(QStringLiteral("catalogToggle"));
    connect(catalog, &QAbstractButton::clicked, this, [this] { setCatalogShown(!catalogShown()); });
    itemsRow->addWidget(catalog);
    auto* add = new ui::Button(ui::Button::Variant::Filled, kv::tr("add_item"), "add");
    connect(add, &QAbstractButton::clicked, this, [this] { openAddItemDialog(); });
    itemsRow->addWidget(add);
    body->addLayout(itemsRow);

    // The catalogue picker: one page of the catalogue at a time, hidden until asked for.
    picker_ = new QWidget;
    auto* pickerColumn = new QVBoxLayout(picker_);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    auto* pickerRow = new QHBoxLayout;
    pickerSearch_ = new ui::TextField;
    pickerSearch_->setPlaceholderText(kv::tr("search_products_sku"));
    connect(pickerSearch_, &QLineEdit::textChanged, this, [this](const QString& t) { setPickerSearch(t); });
    previous_ = new ui::Button(ui::Button::Variant::Icon, {}, "chevron_left");
    next_ = new ui::Button(ui::Button::Variant::Icon, {}, "chevron_right");
    connect(previous_, &QAbstractButton::clicked, this, [this] {
        pageOffset_ = std::max<std::int64_t>(0, pageOffset_ - kPickerPage);
        watchPage();
    });
    connect(next_, &QAbstractButton::clicked, this, [this] {
        if (pageOffset_ + kPickerPage < pageTotal_) pageOffset_ += kPickerPage;
        watchPage();
    });
    pickerRow->addWidget(pickerSearch_, 1);
    pickerRow->addWidget(previous_);
    pickerRow->addWidget(next_);
    pickerColumn->addLayout(pickerRow);
    pickerList_ = new QListWidget;
    pickerList_->setObjectName(QStringLiteral("catalogPicker"));
    pickerList_->setMaximumHeight(150);
    pickerList_->setFlow(QListView::LeftToRight);
    pickerList_->setWrapping(true);
    pickerList_->setSpacing(4);
    connect(pickerList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int index = pickerList_->row(item);
        if (index >= 0 && index < static_cast<int>(picked_.size()))
            addProduct(picked_[static_cast<std::size_t>(index)]);
    });
    pickerColumn->addWidget(pickerList_);
    picker_->hide();
    body->addWidget(picker_);

    // The lines and the totals.
    auto* heads = new QHBoxLayout;
    heads->addWidget(label(kv::tr("col_product_variant"), true), 4);
    heads->addWidget(label(kv::tr("col_stock"), true), 1);
    heads->addWidget(label(kv::tr("col_qty"), true), 1);
    heads->addWidget(label(kv::tr("col_cost_ht"), true), 1);
    rateHead_ = label(QStringLiteral("TVA %"), true);
    heads->addWidget(rateHead_, 1);
    heads->addWidget(label(kv::tr("col_line_total"), true), 2);
    body->addLayout(heads);
    auto* linesHost = new QWidget;
    linesColumn_ = new QVBoxLayout(linesHost);
    linesColumn_->setContentsMargins(0, 0, 0, 0);
    body->addWidget(linesHost);
    totals_ = ui::textLabel({}, 14, QFont::DemiBold, ui::color(ui::roles::onSurface), nullptr);
    totals_->setObjectName(QStringLiteral("purchaseTotals"));
    totals_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    body->addWidget(totals_);

    notes_ = new ui::TextArea;
    notes_->setPlaceholderText(kv::tr("notes_hint"));
    notes_->setFixedHeight(2 * notes_->fontMetrics().lineSpacing() + 24);
    if (editing_ && editing_->notes) notes_->setPlainText(*editing_->notes);
    body->addWidget(fieldColumn(kv::tr("field_notes"), notes_));

    connect(this, &ui::EditorDialog::saveRequested, this, [this] { save(); });

    if (editing_) lines_ = editing_->items;
    rebuildLines();
    [[maybe_unused]] auto suppliers = loadSuppliers();
    watchPage();
}

PurchaseOrderEditor::~PurchaseOrderEditor() = default;

PurchaseOrderEditor* PurchaseOrderEditor::open(QWidget* host, std::optional<PurchaseOrder> order, Hooks hooks,
                                               std::function<void(bool)> closed) {
    auto* editor = new PurchaseOrderEditor(host, std::move(order), std::move(hooks));
    connect(editor, &ui::Dialog::finished, editor, [editor, closed = std::move(closed)](int) {
        if (closed) closed(editor->saved());
    });
    editor->ui::Dialog::open();
    return editor;
}

QString PurchaseOrderEditor::price(double amount) const {
    return hooks_.formatPrice ? hooks_.formatPrice(amount) : Money::fromDouble(amount).toString();
}

void PurchaseOrderEditor::setOrderDate(QDate date) {
    orderDate_ = date;
    orderDateButton_->setText(date.toString(kDateFormat));
}

void PurchaseOrderEditor::setExpectedDate(std::optional<QDate> date) {
    expectedDate_ = date;
    expectedButton_->setText(date ? date->toString(kDateFormat) : QStringLiteral("mm/dd/yyyy"));
}

QCoro::Task<> PurchaseOrderEditor::loadSuppliers() {
    QPointer<PurchaseOrderEditor> self(this);
    const auto repository = hooks_.suppliers;
    if (!repository) co_return;
    std::vector<Supplier> suppliers;
    std::exception_ptr error;
    try {
        QCoro::Task<std::vector<Supplier>> task = repository->getSuppliers();
        suppliers = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return;
    if (error) {
        tell(kv::tr("failed_to_load_data") + QStringLiteral(": ") + friendlyErrorMessage(error),
             static_cast<int>(Tone::error));
        retry_->show();
        co_return;
    }
    supplier_->clearOptions();
    for (const Supplier& s : suppliers) {
        if (s.status == QLatin1String("active") || (editing_ && editing_->supplierId == s.id))
            supplier_->addOption(s.id, s.name);
    }
    if (editing_) supplier_->setValue(editing_->supplierId);
    suppliersLoaded_ = true;
}

void PurchaseOrderEditor::setPickerSearch(const QString& text) {
    search_ = text.trimmed();
    pageOffset_ = 0;
    watchPage();
}

void PurchaseOrderEditor::watchPage() {
    if (!hooks_.catalog) return;
    ProductQuery query;
    if (!search_.isEmpty()) query.searchText = search_;
    query.offset = pageOffset_;
    query.limit = kPickerPage;
    QPointer<PurchaseOrderEditor> self(this);
    pageWatch_ = hooks_.catalog->watchProducts(query, [self](const ProductPage& page) {
        if (self) self->showPage(page);
    });
}

void PurchaseOrderEditor::showPage(const ProductPage& page) {
    if (page.pending) return;
    picked_ = page.products;
    pageTotal_ = page.total;
    pickerList_->clear();
    for (const Product& p : picked_) {
        pickerList_->addItem(p.localizedName(hooks_.language) +
                             (p.sku.isEmpty() ? QString() : QStringLiteral(" · ") + p.sku));
    }
    previous_->setEnabled(pageOffset_ > 0);
    next_->setEnabled(pageOffset_ + kPickerPage < pageTotal_);
}

void PurchaseOrderEditor::addProduct(const Product& product) {
    const QString id = QString::fromLatin1(kNewLineIdPrefix) + QString::number(++nextLine_);
    lines_.push_back(purchasing::newLine(id, QString::number(product.id),
                                         product.localizedName(hooks_.language), product.sku, product.taxRate,
                                         vat_->isChecked()));
    rebuildLines();
    tell(product.localizedName(hooks_.language) + QLatin1Char(' ') + kv::tr("item_added"),
         static_cast<int>(Tone::plain));
}

bool PurchaseOrderEditor::addItem(const Product& product, const QString& quantity, const QString& unitCost,
                                  const QString& rate, const QString& unitType, const QString& unitsPerPack) {
    const double q = number(quantity).value_or(0), c = number(unitCost).value_or(0),
                 r = number(rate).value_or(0);
    if (q <= 0 || c <= 0) {
        tell(kv::tr("snack_invalid_qty_cost"), static_cast<int>(Tone::error));
        return false;
    }
    const QString id = QString::fromLatin1(kNewLineIdPrefix) + QString::number(++nextLine_);
    PurchaseOrderItem line = purchasing::newLine(
        id, QString::number(product.id), product.localizedName(hooks_.language), product.sku, r, true);
    line.unitType = unitType.isEmpty() ? QStringLiteral("single") : unitType;
    if (line.unitType != QLatin1String("single")) line.conversionFactor = number(unitsPerPack).value_or(1);
    lines_.push_back(purchasing::withFigures(std::move(line), q, c, r));
    rebuildLines();
    return true;
}

void PurchaseOrderEditor::removeLine(int index) {
    if (index < 0 || index >= static_cast<int>(lines_.size())) return;
    lines_.erase(lines_.begin() + index);
    rebuildLines();
}

ui::TextField* PurchaseOrderEditor::quantityField(int line) const {
    return purchasing::itemAt(quantityFields_, line);
}
ui::TextField* PurchaseOrderEditor::costField(int line) const {
    return purchasing::itemAt(costFields_, line);
}
ui::TextField* PurchaseOrderEditor::rateField(int line) const {
    return purchasing::itemAt(rateFields_, line);
}

void PurchaseOrderEditor::rebuildLines() {
    ui::clearLayout(linesColumn_);
    quantityFields_.clear();
    costFields_.clear();
    rateFields_.clear();
    const bool vat = vat_->isChecked();
    linesTitle_->setText(kv::tr("section_order_items") + QStringLiteral(" (%1)").arg(lines_.size()));
    rateHead_->setVisible(vat);
    if (lines_.empty()) {
        // The empty state: what to do to add the first line.
        auto* empty = new QVBoxLayout;
        empty->addWidget(label(kv::tr("no_items_added_yet")), 0, Qt::AlignHCenter);
        auto* ways = new QHBoxLayout;
        ways->addStretch(1);
        auto* browse = new ui::Button(ui::Button::Variant::Tonal, kv::tr("browse_catalog"), "grid_view");
        connect(browse, &QAbstractButton::clicked, this, [this] { setCatalogShown(true); });
        auto* manual = new ui::Button(ui::Button::Variant::Tonal, kv::tr("add_manually"), "add");
        connect(manual, &QAbstractButton::clicked, this, [this] { openAddItemDialog(); });
        ways->addWidget(browse);
        ways->addWidget(manual);
        ways->addStretch(1);
        empty->addLayout(ways);
        linesColumn_->addLayout(empty);
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const PurchaseOrderItem& line = lines_[i];
        const int index = static_cast<int>(i);
        auto* row = new QHBoxLayout;
        const QString sku = line.sku.isEmpty() ? QString() : QStringLiteral(" · ") + line.sku;
        QString unit;
        if (line.unitType != QLatin1String("single"))
            unit = QStringLiteral(" (%1 × %2)")
                       .arg(line.unitType, quantityShown(line.conversionFactor.value_or(1)));
        row->addWidget(label(line.productName + sku + unit, true), 4);
        row->addWidget(label(QStringLiteral("—")), 1);
        auto* quantity = amountField(quantityShown(line.orderedQuantity), 2, 80);
        auto* cost = amountField(QString::number(line.unitCost, 'f', 2), 2, 90);
        auto* rate = amountField(QString::number(static_cast<long long>(line.taxRate)), 1, 60);
        rate->setVisible(vat);
        auto* total = label({}, true);
        const auto show = [this, total, index] {
            const auto sums = purchasing::lineSums(lines_[static_cast<std::size_t>(index)]);
            total->setText(price((vat_->isChecked() ? sums.total : sums.net).toDouble()));
        };
        show();
        connect(quantity, &QLineEdit::textChanged, this, [this, index, show](const QString& t) {
            auto& l = lines_[static_cast<std::size_t>(index)];
            l = purchasing::withFigures(l, number(t).value_or(l.orderedQuantity), std::nullopt, std::nullopt);
            show();
            refreshTotals();
        });
        connect(cost, &QLineEdit::textChanged, this, [this, index, show](const QString& t) {
            auto& l = lines_[static_cast<std::size_t>(index)];
            l = purchasing::withFigures(l, std::nullopt, number(t).value_or(l.unitCost), std::nullopt);
            show();
            refreshTotals();
        });
        connect(rate, &QLineEdit::textChanged, this, [this, index, show](const QString& t) {
            auto& l = lines_[static_cast<std::size_t>(index)];
            l = purchasing::withFigures(l, std::nullopt, std::nullopt, number(t).value_or(l.taxRate));
            show();
            refreshTotals();
        });
        auto* remove = new ui::Button(ui::Button::Variant::Icon, {}, "close");
        connect(remove, &QAbstractButton::clicked, this, [this, index] { removeLine(index); });
        row->addWidget(quantity, 1);
        row->addWidget(cost, 1);
        row->addWidget(rate, 1);
        row->addWidget(total, 2);
        row->addWidget(remove);
        linesColumn_->addLayout(row);
        quantityFields_.push_back(quantity);
        costFields_.push_back(cost);
        rateFields_.push_back(rate);
    }
    refreshTotals();
}

purchasing::OrderSums PurchaseOrderEditor::sums() const {
    const Money shipping = editing_ ? Money::fromDouble(editing_->shippingCost) : Money();
    return purchasing::orderSums(lines_, vat_->isChecked(), shipping);
}

QString PurchaseOrderEditor::totalsText() const {
    return totals_->text();
}

void PurchaseOrderEditor::refreshTotals() {
    const auto s = sums();
    QString text = QStringLiteral("TOTAL HT  %1").arg(price(s.subtotal.toDouble()));
    if (vat_->isChecked()) text += QStringLiteral("    TVA  %1").arg(price(s.tax.toDouble()));
    text += QStringLiteral("    TOTAL TTC  %1").arg(price(s.total.toDouble()));
    totals_->setText(text);
}

void PurchaseOrderEditor::openAddItemDialog() {
    auto* dialog = new ui::Dialog(this, {.title = kv::tr("add_item"), .width = 520});
    auto* product = new ui::DropDown;
    for (std::size_t i = 0; i < picked_.size(); ++i)
        product->addOption(QString::number(i), picked_[i].localizedName(hooks_.language));
    auto* quantity = amountField(QStringLiteral("1"), 3, 90);
    auto* cost = amountField({}, 2, 90);
    cost->setPlaceholderText(QStringLiteral("0.00"));
    auto* rate = amountField(vat_->isChecked() ? QStringLiteral("20") : QStringLiteral("0"), 2, 70);
    auto* unitType = new ui::DropDown;
    for (const auto& [type, key] : kUnitTypes) unitType->addOption(QString::fromLatin1(type), kv::tr(key));
    unitType->setValue(QStringLiteral("single"));
    auto* perPack = amountField(QStringLiteral("1"), 0, 70);
    perPack->setVisible(false);
    connect(unitType, &ui::DropDown::valueChanged, perPack,
            [perPack](const QString& key) { perPack->setVisible(key != QLatin1String("single")); });
    auto* body = dialog->bodyLayout();
    body->addWidget(label(kv::tr("field_product")));
    body->addWidget(product);
    auto* figures = new QHBoxLayout;
    figures->addWidget(label(kv::tr("field_quantity")));
    figures->addWidget(quantity);
    figures->addWidget(label(kv::tr("field_unit_cost_ht")));
    figures->addWidget(cost);
    figures->addWidget(label(QStringLiteral("TVA %")));
    figures->addWidget(rate);
    body->addLayout(figures);
    auto* packing = new QHBoxLayout;
    packing->addWidget(label(kv::tr("field_unit_type")));
    packing->addWidget(unitType, 1);
    packing->addWidget(label(kv::tr("field_units_per_pack")));
    packing->addWidget(perPack);
    body->addLayout(packing);
    auto* cancel = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"));
    connect(cancel, &QAbstractButton::clicked, dialog, [dialog] { dialog->reject(); });
    auto* addButton = new ui::Button(ui::Button::Variant::Filled, kv::tr("add_item"), "add");
    QPointer<PurchaseOrderEditor> self(this);
    connect(addButton, &QAbstractButton::clicked, dialog, [=] {
        if (!self) return;
        bool ok = false;
        const int index = product->value().toInt(&ok);
        if (!ok || index < 0 || index >= static_cast<int>(self->picked_.size())) {
            self->tell(kv::tr("snack_please_select_product"), static_cast<int>(Tone::error));
        } else {
            self->addItem(self->picked_[static_cast<std::size_t>(index)], quantity->text(), cost->text(),
                          rate->text(), unitType->value(), perPack->text());
        }
        dialog->accept();
    });
    dialog->addAction(cancel);
    dialog->addAction(addButton);
    dialog->open();
}

QString PurchaseOrderEditor::statusToSave(const QString& chosen) {
    return QString::fromLatin1(chosen == QLatin1String(PurchaseOrder::kDraft) ? PurchaseOrder::kDraft
                                                                              : PurchaseOrder::kPending);
}

void PurchaseOrderEditor::setCatalogShown(bool shown) {
    picker_->setVisible(shown);
    relayoutLater();
}

bool PurchaseOrderEditor::catalogShown() const {
    return picker_->isVisibleTo(picker_->parentWidget());
}

QString PurchaseOrderEditor::subtitleText() const {
    return subtitle_->text();
}

PurchaseOrder PurchaseOrderEditor::orderToSave() const {
    PurchaseOrder order = editing_.value_or(PurchaseOrder{});
    order.supplierId = supplier_->value();
    order.supplierName = supplier_->currentText();
    order.orderDate =
        QDateTime(orderDate_, editing_ ? editing_->orderDate.toLocalTime().time() : QTime(0, 0));
    order.expectedDeliveryDate =
        expectedDate_ ? std::optional<QDateTime>(QDateTime(*expectedDate_, QTime(0, 0))) : std::nullopt;
    order.status = statusToSave(status_->value());
    // The notes go as typed; an empty field is none.
    const QString notes = notes_->toPlainText();
    order.notes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes);
    order.items = purchasing::linesToSave(lines_, vat_->isChecked());
    return order;
}

void PurchaseOrderEditor::save() {
    if (isBusy()) return;
    if (supplier_->value().isEmpty()) {
        tell(kv::tr("snack_please_select_supplier"), static_cast<int>(Tone::plain));
        return;
    }
    if (lines_.empty()) {
        tell(kv::tr("snack_add_at_least_one_item"), static_cast<int>(Tone::plain));
        return;
    }
    for (const auto& line : lines_) {
        if (line.orderedQuantity <= 0 || line.unitCost <= 0) {
            tell(kv::tr("snack_invalid_qty_cost"), static_cast<int>(Tone::error));
            return;
        }
    }
    [[maybe_unused]] auto work = submit(orderToSave());
}

QCoro::Task<> PurchaseOrderEditor::submit(PurchaseOrder order) {
    QPointer<PurchaseOrderEditor> self(this);
    setBusy(true);
    const auto repository = hooks_.orders;
    const bool edit = editing_.has_value();
    std::exception_ptr error;
    try {
        QCoro::Task<PurchaseOrder> task =
            edit ? repository->updatePurchaseOrder(order) : repository->createPurchaseOrder(order);
        const PurchaseOrder savedOrder = co_await std::move(task);
        (void)savedOrder;
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return;
    if (!error) {
        saved_ = true;
        const bool draft = order.status == QLatin1String(PurchaseOrder::kDraft);
        tell(edit    ? kv::tr("snack_po_updated")
             : draft ? kv::tr("snack_po_draft_saved")
                     : kv::tr("snack_po_created"),
             static_cast<int>(Tone::success));
        setBusy(false);
        done(Accepted);
        co_return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const Failure& f) {
        if (f.kind() == ErrorKind::OfflineQueued) {
            // Queued offline: it goes at the next sync.
            saved_ = true;
            tell(f.message(), static_cast<int>(Tone::queued));
            setBusy(false);
            done(Accepted);
            co_return;
        }
        setBusy(false);
        tell(f.message(), static_cast<int>(Tone::error));
    } catch (...) {
        setBusy(false);
        tell(friendlyErrorMessage(std::current_exception()), static_cast<int>(Tone::error));
    }
}

void PurchaseOrderEditor::tell(const QString& text, int tone) {
    lastMessage_ = text;
    purchasing::postNotice(this, text, static_cast<Tone>(tone));
}

}  // namespace kv
