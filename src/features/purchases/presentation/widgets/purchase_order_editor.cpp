/*
 * Creates or edits one purchase order in a modal form and sends it to the orders repository. The
 * constructor lays out the form, copies the edited order's lines into lines_, then starts reading
 * the suppliers and watching one page of the catalogue. lines_ is the state the parts share:
 * adding or removing a line, or ticking VAT, redraws the rows through rebuildLines, while typing
 * in a row changes its line in place and refreshes the totals. Saving runs from save (checks) to
 * orderToSave (form to order) to submit (the write and its outcome). Work that finishes later goes
 * through a QPointer, as the editor may be gone by then.
 */
#include "features/purchases/presentation/widgets/purchase_order_editor.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

#include "core/collections/unconfirmed_write.h"
#include "core/errors/error_helpers.h"
#include "core/errors/failure.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/money/exact_amount.h"
#include "core/network/http_exception.h"
#include "core/ui/box_layouts.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/date_picker.h"
#include "core/ui/drop_down.h"
#include "core/ui/form.h"
#include "core/ui/gradient_band.h"
#include "core/ui/grid_view.h"
#include "core/ui/labels.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/painting.h"
#include "core/ui/search_field.h"
#include "core/ui/status_views.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "core/ui/toggle.h"
#include "core/ui/total_chip.h"
#include "core/util/day_text.h"
#include "features/purchases/presentation/widgets/purchase_widgets.h"

namespace kv {
namespace {

using Tone = ui::roles::NoticeTone;

std::optional<double> number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// A typed unit cost, as the decimal it was typed as.
std::optional<ExactAmount> cost(const QString& text) {
    const std::optional<double> value = number(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return ExactAmount::of(*value);
}

// A field of a figure, showing `text` as given: what is typed keeps its leading part of digits, a
// point and `decimals` decimals.
ui::TextField* amountField(const QString& text, int decimals, int width) {
    auto* field = new ui::TextField;
    // The filter works on the whole typed text, and `decimals` is captured by value because it
    // runs long after this function has returned.
    field->setFilter([decimals](const QString& typed) { return purchasing::leadingAmount(typed, decimals); });
    field->setText(text);
    field->setAlignment(Qt::AlignCenter);
    field->setFixedWidth(width);
    return field;
}

// Made without a parent: the layout the label is added to gives it one, and with it an owner.
QLabel* label(const QString& text, bool strong = false) {
    return ui::textLabel(text, 13, strong ? QFont::DemiBold : QFont::Normal,
                         ui::color(strong ? ui::roles::onSurface : ui::roles::onSurfaceMuted), nullptr);
}

// The statuses an order is given in the editor, and their names' keys.
const std::pair<const char*, const char*> kStatuses[] = {
    {"draft", KV_TR_NOOP("status_draft")},        {"pending", KV_TR_NOOP("status_pending")},
    {"approved", KV_TR_NOOP("status_approved")},  {"ordered", KV_TR_NOOP("status_ordered")},
    {"received", KV_TR_NOOP("status_received")},  {"partial", KV_TR_NOOP("status_partial")},
    {"cancelled", KV_TR_NOOP("status_cancelled")}};

// A drop-down of `choices` set to `current`; a word outside them is offered as it stands.
template <std::size_t N>
ui::DropDown* choiceField(const std::pair<const char*, const char*> (&choices)[N], const QString& current) {
    // Each option's value is the untranslated key, so value() can be compared and saved whatever
    // the language; only the shown name goes through tr.
    auto* field = new ui::DropDown;
    bool known = false;
    for (const auto& [key, name] : choices) {
        field->addOption(QString::fromLatin1(key), kv::tr(name));
        known = known || current == QLatin1String(key);
    }
    // An order that comes with a status outside the table, say "closed", gets a last option
    // showing "closed" untranslated, so that setValue has an entry to select. An empty word adds
    // no option.
    if (!known && !current.isEmpty()) field->addOption(current, current);
    field->setValue(current);
    return field;
}

// The catalogue picker's grid: five tiles to a row, whatever its width; one view over the page's
// model, no widget per product.
constexpr ui::GridView::TileRule kPickerTiles{
    .maxTileWidth = 240, .spacing = 6, .columns = 5, .tileHeight = 48};

// A product tile: its name on one line, then its price and code in small grey type.
class PickerTile : public QStyledItemDelegate {
public:
    // showPage stores the price and code line under this role and paint reads it back; the
    // product's name travels in the model's ordinary display role.
    static constexpr int kDetailRole = Qt::UserRole + 1;
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The tile size comes from the grid the delegate is drawn in, which works it out from its
        // tile rule. In another kind of view there is none to ask, and a fixed 120 by 48 is used.
        const ui::GridView* view = ui::GridView::of(option.widget);
        return view ? view->tileSize() : QSize(120, kPickerTiles.tileHeight);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The view hands the same painter to each tile in turn, so the pen, brush, font and
        // antialiasing set here must be undone by the restore at the end.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // A pen one pixel wide is centred on its path. Moving the edges in by half a pixel puts
        // the outline on whole pixels, sharp under antialiasing and inside the tile: a 240 by 48
        // tile gets a box of 239 by 47.
        const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const ui::GridView* view = ui::GridView::of(option.widget);
        // The colours switch at once when the hover progress passes one half; they are not blended
        // along the way.
        const bool hot = view && view->hoverProgress(index) > 0.5;
        p->setPen(QPen(ui::color(hot ? ui::roles::tones::offline.border : ui::roles::outline), 1));
        p->setBrush(ui::color(hot ? ui::roles::tones::offline.container : ui::roles::surface));
        p->drawRoundedRect(box, 8, 8);
        const QRect text = box.toRect().adjusted(10, 5, -10, -5);
        // The alignment follows the view's direction, so in a right-to-left language both lines
        // start from the right edge.
        const Qt::Alignment side = option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        const QFont name = ui::sizedFont(option.font, 13, QFont::DemiBold);
        const QFont detail = ui::sizedFont(option.font, 11, QFont::Normal);
        // The name takes exactly one line of its font and the detail line gets the height that
        // remains, so a larger name font leaves less room for the price and code.
        const int nameHeight = QFontMetrics(name).height();
        p->setFont(name);
        p->setPen(ui::color(ui::roles::onSurface));
        p->drawText(QRect(text.left(), text.top(), text.width(), nameHeight), side | Qt::AlignVCenter,
                    QFontMetrics(name).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        p->setFont(detail);
        p->setPen(ui::color(ui::roles::onSurfaceMuted));
        p->drawText(QRect(text.left(), text.top() + nameHeight, text.width(), text.height() - nameHeight),
                    side | Qt::AlignVCenter,
                    QFontMetrics(detail).elidedText(index.data(kDetailRole).toString(), Qt::ElideRight,
                                                    text.width()));
        p->restore();
    }
};

}  // namespace

// The base class is initialised before the members, so the save button's text can still test
// `order`; it is moved into editing_ last. From there on the body must ask editing_, whose
// presence means an edit and whose absence means a new order.
PurchaseOrderEditor::PurchaseOrderEditor(QWidget* host, std::optional<PurchaseOrder> order, Hooks hooks)
    : ui::EditorDialog(host, EditorOptions{.title = {},
                                           .width = 1100,
                                           .saveText = kv::tr(order ? "update_order" : "create_order"),
                                           .cancelText = {},
                                           .outsideClickCloses = false}),
      hooks_(std::move(hooks)),
      editing_(std::move(order)) {
    auto* body = bodyLayout();
    body->setSpacing(14);
    buildHeader();

    // The body: a spinner while the suppliers are read, why they could not be, or the form.
    stack_ = new QStackedWidget;
    loading_ = new ui::LoadingState({.spinner = ui::color(ui::roles::bands::purchasing.to)});
    stack_->addWidget(loading_);
    error_ = new ui::EmptyState("error_outline", {.accent = ui::color(ui::roles::tones::danger.ink),
                                                  .titleColor = ui::color(ui::roles::tones::danger.ink)});
    error_->setObjectName(QStringLiteral("loadError"));
    retry_ = new ui::Button(ui::Button::Variant::Tonal, kv::tr("retry"), "refresh");
    retry_->setObjectName(QStringLiteral("retrySuppliers"));
    connect(retry_, &QAbstractButton::clicked, this,
            [this] { [[maybe_unused]] auto again = loadSuppliers(); });
    error_->setAction(retry_);
    stack_->addWidget(error_);
    form_ = new QWidget;
    QVBoxLayout* column = ui::columnOn(form_, {}, 10);
    stack_->addWidget(form_);
    body->addWidget(stack_);

    // The order's fields are rows of a form laid in lines, the lines of goods below them.
    fields_ = new ui::Form(form_);
    // The form object serves here to hold the rows and validate them. Each row is placed in the
    // layout passed with it, so the object itself has nothing to show.
    fields_->hide();
    const auto field = [this](QHBoxLayout* into, const QString& key, const QString& title, QWidget* control,
                              int share) -> ui::Form::Row& {
        return fields_->row(key, title, control, into).stretch(share);
    };

    // Supplier, reference and status.
    QHBoxLayout* first = ui::Form::line(column, 12);
    supplier_ = new ui::DropDown;
    supplier_->setObjectName(QStringLiteral("supplierField"));
    supplier_->setPlaceholderText(kv::tr("field_supplier_hint"));
    // This is the one row given a validator, which is why save answers a failed validateAll with
    // the message about choosing a supplier. A validator added to another row would need that
    // message changed as well.
    field(first, QStringLiteral("supplier"), kv::tr("field_supplier"), supplier_, 3)
        .required()
        .validate([this] { return supplier_->value().isEmpty() ? kv::tr("validate_required") : QString(); });
    reference_ = new ui::TextField;
    reference_->setObjectName(QStringLiteral("referenceField"));
    // The number is shown for reference and orderToSave does not read it back: an edited order
    // keeps the number it came with, and a new one shows the placeholder text.
    reference_->setReadOnly(true);
    reference_->setPlaceholderText(kv::tr("auto_generated"));
    reference_->setText(editing_ ? editing_->orderNumber : kv::tr("auto_generated"));
    ui::setInk(reference_, ui::color(ui::roles::onSurfaceMuted));
    field(first, QStringLiteral("reference"), kv::tr("field_reference"), reference_, 2);
    status_ =
        choiceField(kStatuses, editing_ ? editing_->status : QString::fromLatin1(PurchaseOrder::kDraft));
    status_->setObjectName(QStringLiteral("statusField"));
    field(first, QStringLiteral("status"), kv::tr("field_status"), status_, 2);

    // Dates and VAT.
    QHBoxLayout* second = ui::Form::line(column, 12);
    // The day is taken in local time, as the user reads it: an order stamped 23:30 UTC on 1 March
    // belongs to 2 March for a user two hours ahead.
    orderDate_ = editing_ ? editing_->orderDate.toLocalTime().date() : QDate::currentDate();
    if (editing_) {
        if (editing_->expectedDeliveryDate)
            expectedDate_ = editing_->expectedDeliveryDate->toLocalTime().date();
    } else {
        // A new order starts with delivery a week after its date, for example 8 March for 1 March.
        // An edited order without an expected date keeps none, and its button shows the
        // placeholder.
        expectedDate_ = orderDate_.addDays(7);
    }
    orderDateButton_ = new ui::Button(ui::Button::Variant::Outlined, {}, "event");
    expectedButton_ = new ui::Button(ui::Button::Variant::Outlined, {}, "event");
    connect(orderDateButton_, &QAbstractButton::clicked, this, [this] {
        // The answer comes after this handler has returned, so the callback checks that the editor
        // still exists. A picker closed without a date passes nothing, and the date stays as it
        // was.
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
        // The limits are read at the click, so the earliest day offered is the order date as last
        // chosen. Without an expected date the picker opens a week after the order date.
        ui::pickDate(this,
                     {.initial = expectedDate_.value_or(orderDate_.addDays(7)),
                      .minimum = orderDate_,
                      .maximum = QDate::currentDate().addDays(365),
                      .title = kv::tr("field_expected_delivery")},
                     [self](std::optional<QDate> d) {
                         if (self && d) self->setExpectedDate(*d);
                     });
    });
    field(second, QStringLiteral("orderDate"), kv::tr("field_order_date"), orderDateButton_, 1);
    field(second, QStringLiteral("expected"), kv::tr("field_expected_delivery"), expectedButton_, 1);
    // The buttons were made without text; going through the setters writes the dates on them.
    setOrderDate(orderDate_);
    setExpectedDate(expectedDate_);
    // No payment status is offered: the back office takes none with an order (its payments set it),
    // so a choice made here would be lost on saving.
    vat_ = new ui::TickBox(kv::tr("vat_tick"));
    vat_->setObjectName(QStringLiteral("vatBox"));
    // The box is set before its signal is connected. Connected first, a change would call
    // rebuildLines while the title, the rate heading and the lines' column do not exist yet. An
    // edited order starts ticked when it carries tax, a new one starts ticked.
    vat_->setChecked(editing_ ? editing_->taxAmount > Money() : true);
    connect(vat_, &QAbstractButton::toggled, this, [this] { rebuildLines(); });
    field(second, QStringLiteral("vat"), kv::tr("field_vat"), vat_, 1);
    second->addStretch(1);

    auto* itemsRow = new QHBoxLayout;
    itemsRow->addWidget(ui::iconLabel("list_alt", 18, ui::color(ui::roles::onSurfaceMuted), nullptr));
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
    column->addLayout(itemsRow);

    picker_ = buildPicker();
    picker_->hide();
    column->addWidget(picker_);

    // The lines and the totals.
    auto* heads = new QHBoxLayout;
    // The shares 4, 1, 1, 1, 1, 2 are those rebuildLines gives the cells of each row. The two
    // lists must change together, or the headings no longer stand over their columns.
    heads->addWidget(label(kv::tr("col_product_variant"), true), 4);
    heads->addWidget(label(kv::tr("col_stock"), true), 1);
    heads->addWidget(label(kv::tr("col_qty"), true), 1);
    heads->addWidget(label(kv::tr("col_cost_ht"), true), 1);
    //% "TVA %"
    rateHead_ = label(kv::tr("tva_percent"), true);
    heads->addWidget(rateHead_, 1);
    heads->addWidget(label(kv::tr("col_line_total"), true), 2);
    column->addLayout(heads);
    auto* linesHost = new QWidget;
    linesColumn_ = ui::columnOn(linesHost, {});
    column->addWidget(linesHost);
    totalsRow_ = new QHBoxLayout;
    totalsRow_->setSpacing(8);
    column->addLayout(totalsRow_);

    notes_ = new ui::TextArea;
    notes_->setPlaceholderText(kv::tr("notes_hint"));
    // Two lines of text in the current font plus 24 pixels for the frame and margins: a line
    // spacing of 17 gives a field 58 high.
    notes_->setFixedHeight(2 * notes_->fontMetrics().lineSpacing() + 24);
    if (editing_ && editing_->notes) notes_->setPlainText(*editing_->notes);
    fields_->row(QStringLiteral("notes"), kv::tr("field_notes"), notes_, column);

    connect(this, &ui::EditorDialog::saveRequested, this, [this] { save(); });

    // The lines are a copy, so closing without saving leaves the order in editing_ as it came. The
    // redraw has to wait until here because it uses the VAT box, the headings, the lines' column
    // and the totals' row.
    if (editing_) lines_ = editing_->items;
    rebuildLines();
    // Without a supplier source loadSuppliers returns before touching the stack, so the form must
    // be put in front here; otherwise the spinner would stay.
    stack_->setCurrentWidget(hooks_.suppliers ? static_cast<QWidget*>(loading_) : form_);
    // A QCoro task starts running at the call and goes on after its task object is dropped, so the
    // result need not be kept. Errors are handled inside the coroutine.
    [[maybe_unused]] auto suppliers = loadSuppliers();
    // The page is watched although the picker is still hidden, because the dialog for adding an
    // item by hand offers the products of this same page.
    watchPage();
}

// The truck, the title and what the editor does, and the close icon, on the purchase orders' band.
void PurchaseOrderEditor::buildHeader() {
    auto* band = new ui::GradientBand(ui::roles::bands::purchasing, 12);
    new QHBoxLayout(band);
    auto* line = new QHBoxLayout;
    auto* title = ui::textLabel(editing_ ? kv::tr("edit_purchase_order") : kv::tr("new_purchase_order"), 20,
                                QFont::Bold, ui::color(ui::roles::surface), band);
    title->setObjectName(QStringLiteral("editorTitle"));
    line->addWidget(title);
    line->addStretch(1);
    purchasing::fillHeader(band, line,
                           //% "Update order #%1"
                           editing_ ? kv::tr("po_update_order_subtitle").arg(editing_->orderNumber)
                                    : kv::tr("purchase_order_subtitle"),
                           [this] {
                               // The icon does nothing while a write is running, so the editor
                               // stays to tell its outcome.
                               if (!isBusy()) reject();
                           });
    // The label is made inside fillHeader and found again by its object name. subtitleText reads
    // it through this pointer, so the name must stay the same in both places.
    subtitle_ = band->findChild<QLabel*>(QStringLiteral("headerSubtitle"));
    bodyLayout()->addWidget(band);
}

// The catalogue picker: a search field over one page of the catalogue, five tiles to a row, with
// the page's arrows; hidden until asked for.
QWidget* PurchaseOrderEditor::buildPicker() {
    auto* panel = new ui::Surface(ui::color(ui::roles::surfaceMuted), ui::color(ui::roles::outline), 10);
    panel->setObjectName(QStringLiteral("catalogPanel"));
    panel->setMaximumHeight(220);
    QVBoxLayout* pickerColumn = ui::columnOn(panel, {10, 8, 10, 8}, 6);
    auto* pickerRow = new QHBoxLayout;
    pickerSearch_ = new ui::SearchField;
    pickerSearch_->setPlaceholderText(kv::tr("search_products_sku"));
    connect(pickerSearch_, &ui::SearchField::searchChanged, this,
            [this](const QString& t) { setPickerSearch(t); });
    previous_ = new ui::Button(ui::Button::Variant::Icon, {}, "chevron_left");
    next_ = new ui::Button(ui::Button::Variant::Icon, {}, "chevron_right");
    previous_->setObjectName(QStringLiteral("pickerPrevious"));
    next_->setObjectName(QStringLiteral("pickerNext"));
    connect(previous_, &QAbstractButton::clicked, this, [this] {
        // The step back stops at zero, so the offset cannot turn negative. Both arrows only move
        // the offset; the tiles and the arrows' states change when showPage receives the new page.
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
    // A view takes ownership of neither its model nor its delegate, so the model is given the
    // editor as parent, and the delegate the view.
    pickerModel_ = new QStandardItemModel(this);
    pickerView_ = new ui::GridView(kPickerTiles);
    pickerView_->setObjectName(QStringLiteral("catalogPicker"));
    pickerView_->setMinimumHeight(150);
    pickerView_->setItemDelegate(new PickerTile(pickerView_));
    pickerView_->setModel(pickerModel_);
    ui::setGround(pickerView_->viewport(), ui::color(ui::roles::surfaceMuted));
    connect(pickerView_, &ui::GridView::tileClicked, this, [this](const QModelIndex& index) {
        // A tile's row is the product's position in picked_, which showPage fills in step with the
        // model. The bound is checked before indexing in case the click's row is beyond the
        // products now held.
        if (index.isValid() && index.row() < static_cast<int>(picked_.size()))
            addProduct(picked_[static_cast<std::size_t>(index.row())]);
    });
    pickerColumn->addWidget(pickerView_, 1);
    pickerNone_ = label(kv::tr("no_products"));
    pickerNone_->setAlignment(Qt::AlignCenter);
    pickerNone_->hide();
    pickerColumn->addWidget(pickerNone_, 1);
    return panel;
}

PurchaseOrderEditor::~PurchaseOrderEditor() = default;

PurchaseOrderEditor* PurchaseOrderEditor::open(QWidget* host, std::optional<PurchaseOrder> order, Hooks hooks,
                                               std::function<void(bool)> closed) {
    auto* editor = new PurchaseOrderEditor(host, std::move(order), std::move(hooks));
    // The callback hears whether the order was saved at the moment the dialog finishes, so saved_
    // has to be set before done() is called, as submit does.
    connect(editor, &ui::Dialog::finished, editor, [editor, closed = std::move(closed)](int) {
        if (closed) closed(editor->saved());
    });
    // The static open of this class hides the base's open of the same name, so the one that shows
    // the dialog must be called by its full name.
    editor->ui::Dialog::open();
    return editor;
}

QString PurchaseOrderEditor::price(double amount) const {
    return hooks_.formatPrice(amount);
}

// The amount becomes a double just for the formatter; sums are worked out in Money before they
// reach this point.
QString PurchaseOrderEditor::price(Money amount) const {
    return hooks_.formatPrice(amount.toDouble());
}

void PurchaseOrderEditor::setOrderDate(QDate date) {
    orderDate_ = date;
    orderDateButton_->setText(dayText(date));
}

void PurchaseOrderEditor::setExpectedDate(std::optional<QDate> date) {
    expectedDate_ = date;
    //% "dd/mm/yyyy"
    expectedButton_->setText(date ? dayText(*date) : kv::tr("day_placeholder"));
}

QCoro::Task<> PurchaseOrderEditor::loadSuppliers() {
    QPointer<PurchaseOrderEditor> self(this);
    // The source is copied into the coroutine before the wait, so the call does not depend on
    // hooks_ while the editor may be closing.
    const auto repository = hooks_.suppliers;
    if (!repository) co_return;
    stack_->setCurrentWidget(loading_);
    std::vector<Supplier> suppliers;
    std::exception_ptr error;
    try {
        QCoro::Task<std::vector<Supplier>> task = repository->getSuppliers();
        suppliers = co_await std::move(task);
    } catch (...) {
        // The error is carried out of the handler so that one check of `self` covers both outcomes
        // before any member is touched.
        error = std::current_exception();
    }
    if (!self) co_return;
    if (error) {
        error_->setTexts(kv::tr("failed_to_load_data"), friendlyErrorMessage(error));
        stack_->setCurrentWidget(error_);
        relayoutLater();
        co_return;
    }
    // The list can be read more than once, after a retry; without clearing, a second successful
    // read would offer each supplier twice.
    supplier_->clearOptions();
    for (const Supplier& s : suppliers) {
        // Suppliers that are not active are left out, except the edited order's own. An order
        // placed with a supplier since made inactive still shows that supplier and can be saved
        // without choosing another.
        if (s.status == QLatin1String("active") || (editing_ && editing_->supplierId == s.id))
            supplier_->addOption(s.id, s.name);
    }
    // The value is set after the options are filled, so that the order's supplier is there to be
    // selected.
    if (editing_) supplier_->setValue(editing_->supplierId);
    suppliersLoaded_ = true;
    stack_->setCurrentWidget(form_);
    relayoutLater();
}

// The page is read from the stack itself, so there is no separate state to keep in step; a widget
// that is neither the spinner nor the error counts as the form.
PurchaseOrderEditor::Page PurchaseOrderEditor::page() const {
    return stack_->currentWidget() == loading_ ? Page::loading
           : stack_->currentWidget() == error_ ? Page::error
                                               : Page::form;
}

QString PurchaseOrderEditor::loadError() const {
    return page() == Page::error ? error_->text() : QString();
}

QString PurchaseOrderEditor::supplierMessage() const {
    return fields_->find(QStringLiteral("supplier"))->message();
}

void PurchaseOrderEditor::setPickerSearch(const QString& text) {
    // Spaces alone count as no search. The offset goes back to the first page because a new search
    // may match fewer products: an offset of 50 into 3 matches would show nothing.
    search_ = text.trimmed();
    pageOffset_ = 0;
    watchPage();
}

void PurchaseOrderEditor::watchPage() {
    if (!hooks_.catalog) return;
    ProductQuery query;
    // With no search the query's text is left unset rather than set to an empty string, and the
    // page is one of the whole catalogue.
    if (!search_.isEmpty()) query.searchText = search_;
    query.offset = pageOffset_;
    query.limit = kPickerPage;
    QPointer<PurchaseOrderEditor> self(this);
    // The new watch takes the place of the one held in pageWatch_, so the picker follows one query
    // at a time. The callback may come at any later moment, hence the check of `self`.
    pageWatch_ = hooks_.catalog->watchProducts(query, [self](const ProductPage& page) {
        if (self) self->showPage(page);
    });
}

void PurchaseOrderEditor::showPage(const ProductPage& page) {
    // A page still being read is passed over: the tiles shown before stay until the real page
    // comes, and "no products" does not flash up in between.
    if (page.pending) return;
    // The products and the model's rows are replaced together and in the same order. Clicks on
    // tiles and the choices of the add dialog both rely on row i being picked_[i].
    picked_ = page.products;
    pageTotal_ = page.total;
    pickerModel_->clear();
    for (const Product& p : picked_) {
        auto* tile = new QStandardItem(p.localizedName(hooks_.language));
        // The separator is written with the code, so a product without one shows its price alone,
        // with no dot after it.
        tile->setData(price(p.price) + (p.sku.isEmpty() ? QString() : QStringLiteral(" · ") + p.sku),
                      PickerTile::kDetailRole);
        pickerModel_->appendRow(tile);
    }
    pickerView_->setVisible(!picked_.empty());
    pickerNone_->setVisible(picked_.empty());
    previous_->setEnabled(pageOffset_ > 0);
    // Next is offered while a product lies beyond this page. With pages of 50 and 120 products,
    // offsets 0 and 50 allow it, and offset 100 does not, as 150 is past the total.
    next_->setEnabled(pageOffset_ + kPickerPage < pageTotal_);
}

bool PurchaseOrderEditor::pickerShowsNone() const {
    // Visibility is asked relative to the picker, so the answer holds even while the picker itself
    // is hidden.
    return pickerNone_->isVisibleTo(picker_);
}

void PurchaseOrderEditor::addProduct(const Product& product) {
    // The counter only goes up, so an id is not used again after its line is removed. Adding the
    // same product twice makes two lines, each with its own id; they are not merged.
    const QString id = QString::fromLatin1(kNewLineIdPrefix) + QString::number(++nextLine_);
    lines_.push_back(purchasing::newLine(id, QString::number(product.id),
                                         product.localizedName(hooks_.language), product.sku, product.taxRate,
                                         vat_->isChecked()));
    rebuildLines();
    tell(product.localizedName(hooks_.language) + QLatin1Char(' ') + kv::tr("item_added"), Tone::plain);
}

bool PurchaseOrderEditor::addItem(const Product& product, const QString& quantity, const QString& unitCost,
                                  const QString& rate, const QString& unitType, const QString& unitsPerPack) {
    // Unreadable text counts as zero. For the quantity and the cost that leads to the refusal
    // below, so "" or "0" adds no line and returns false; for the rate it means no tax.
    const double q = number(quantity).value_or(0), r = number(rate).value_or(0);
    const ExactAmount c = cost(unitCost).value_or(ExactAmount());
    if (q <= 0 || c.toDouble() <= 0) {
        tell(kv::tr("snack_invalid_qty_cost"), Tone::error);
        return false;
    }
    const QString id = QString::fromLatin1(kNewLineIdPrefix) + QString::number(++nextLine_);
    PurchaseOrderItem line = purchasing::newLine(
        id, QString::number(product.id), product.localizedName(hooks_.language), product.sku, r, true);
    line.unitType = unitType.isEmpty() ? QStringLiteral("single") : unitType;
    // The factor is set for packs alone, and unreadable text counts as one unit per pack. A single
    // unit keeps the factor it was made with.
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

// The three lists of fields run parallel to lines_ and are filled afresh by rebuildLines, so a
// pointer returned here is good until the next redraw.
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
    // Throws the rows away and makes them again from lines_, for changes in the number of lines or
    // in the VAT box. Typing does not come through here: the field being typed in would be
    // replaced under the cursor.
    ui::clearLayout(linesColumn_);
    // The old fields go with the layout's rows, so the pointers to them are dropped at the same
    // time.
    quantityFields_.clear();
    costFields_.clear();
    rateFields_.clear();
    const bool vat = vat_->isChecked();
    linesTitle_->setText(
        kv::tr("name_with_count", static_cast<qint64>(lines_.size())).arg(kv::tr("section_order_items")));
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
        // For packs the unit and its size follow the name: a unit type "box" with a factor of 12
        // adds " (box × 12)".
        QString unit;
        if (line.unitType != QLatin1String("single"))
            unit = QStringLiteral(" (%1 × %2)")
                       .arg(line.unitType, purchasing::shownQuantity(line.conversionFactor.value_or(1)));
        row->addWidget(label(line.productName + sku + unit, true), 4);
        row->addWidget(label(QStringLiteral("—")), 1);
        // The fields get their text before `follow` connects them, so showing a rounded figure
        // does not change the line: a cost of 12.346 appears as 12.35, and the line keeps 12.346
        // until the user types in the field.
        auto* quantity = amountField(purchasing::shownQuantity(line.orderedQuantity), 2, 80);
        auto* costField = amountField(QString::number(line.unitCost.toDouble(), 'f', 2), 2, 90);
        auto* rate = amountField(QString::number(static_cast<long long>(line.taxRate)), 1, 60);
        // Without VAT the rate field is hidden, not left out, so rateFields_ still has one entry
        // for each line.
        rate->setVisible(vat);
        auto* total = label({}, true);
        // The lambda keeps the line's index and looks the line up each time. A reference could
        // dangle, since lines_ may move its items when it grows.
        const auto show = [this, total, index] {
            const auto sums = purchasing::lineSums(lines_[static_cast<std::size_t>(index)]);
            total->setText(price(vat_->isChecked() ? sums.total : sums.net));
        };
        show();
        // Each reads the field, not the signal's text: a typed text that is cut is told first as typed.
        using Change = std::function<PurchaseOrderItem(const PurchaseOrderItem&, const QString&)>;
        const auto follow = [this, index, show](ui::TextField* field, Change change) {
            // Each change replaces the line with a new copy holding the typed figure, then updates
            // this row's total and the chips, without touching the other rows.
            connect(field, &QLineEdit::textChanged, this, [this, index, show, field, change] {
                auto& l = lines_[static_cast<std::size_t>(index)];
                l = change(l, field->text());
                show();
                refreshTotals();
            });
        };
        // Each handler passes the one figure it follows and leaves the other two empty. Text that
        // is not a number keeps the last readable figure: clearing a quantity of 5 leaves 5 in the
        // line until a new number is typed.
        follow(quantity, [](const PurchaseOrderItem& l, const QString& typed) {
            return purchasing::withFigures(l, number(typed).value_or(l.orderedQuantity), std::nullopt,
                                           std::nullopt);
        });
        follow(costField, [](const PurchaseOrderItem& l, const QString& typed) {
            return purchasing::withFigures(l, std::nullopt, cost(typed).value_or(l.unitCost), std::nullopt);
        });
        follow(rate, [](const PurchaseOrderItem& l, const QString& typed) {
            return purchasing::withFigures(l, std::nullopt, std::nullopt, number(typed).value_or(l.taxRate));
        });
        auto* remove = new ui::Button(ui::Button::Variant::Icon, {}, "close");
        connect(remove, &QAbstractButton::clicked, this, [this, index] { removeLine(index); });
        row->addWidget(quantity, 1);
        row->addWidget(costField, 1);
        row->addWidget(rate, 1);
        row->addWidget(total, 2);
        row->addWidget(remove);
        linesColumn_->addLayout(row);
        quantityFields_.push_back(quantity);
        costFields_.push_back(costField);
        rateFields_.push_back(rate);
    }
    refreshTotals();
}

purchasing::OrderSums PurchaseOrderEditor::sums() const {
    // The editor has no field for shipping: an edited order's cost is counted as it came, and a
    // new order counts none.
    const Money shipping = editing_ ? editing_->shippingCost : Money();
    return purchasing::orderSums(lines_, vat_->isChecked(), shipping);
}

QString PurchaseOrderEditor::totalsText() const {
    QStringList shown;
    for (const ui::TotalChip* chip : totalChips_)
        shown << chip->label() + QStringLiteral("  ") + chip->amount();
    return shown.join(QStringLiteral("    "));
}

// The chips at the end side under the lines: "TOTAL HT", "TVA" while the box is ticked, and
// "TOTAL TTC", the shipping counted in it.
void PurchaseOrderEditor::refreshTotals() {
    // The chips are made anew each time because their number changes with the VAT box, three with
    // it and two without; the list of pointers is cleared along with them.
    ui::clearLayout(totalsRow_);
    totalChips_.clear();
    totalsRow_->addStretch(1);
    const auto s = sums();
    const auto chip = [this](const QString& name, Money amount, bool main) {
        auto* shown = new ui::TotalChip(name, price(amount), main, ui::roles::tones::offline);
        totalsRow_->addWidget(shown);
        totalChips_.push_back(shown);
    };
    //% "TOTAL HT"
    chip(kv::tr("po_total_ht"), s.subtotal, false);
    if (vat_->isChecked()) chip(kv::tr("totals_tva"), s.tax, false);
    chip(kv::tr("po_total_ttc"), s.total, true);
}

void PurchaseOrderEditor::openAddItemDialog() {
    auto* dialog = new ui::Dialog(this, {.title = kv::tr("add_item"), .width = 520});
    auto* product = new ui::DropDown;
    // The choices are the products of the catalogue page now held, so a search in the picker also
    // narrows this list. Each option's value is the product's position in picked_, turned back
    // into an index when Add is pressed.
    for (std::size_t i = 0; i < picked_.size(); ++i)
        product->addOption(QString::number(i), picked_[i].localizedName(hooks_.language));
    auto* quantity = amountField(QStringLiteral("1"), 3, 90);
    auto* cost = amountField({}, 2, 90);
    cost->setPlaceholderText(QStringLiteral("0.00"));
    // The proposed rate follows the VAT box, 20 with it and 0 without, and can be typed over.
    auto* rate = amountField(vat_->isChecked() ? QStringLiteral("20") : QStringLiteral("0"), 2, 70);
    auto* unitType = new ui::DropDown;
    for (const auto& [type, key] : purchasing::kUnitTypes)
        unitType->addOption(QString::fromLatin1(type), kv::tr(key));
    unitType->setValue(QStringLiteral("single"));
    auto* perPack = amountField(QStringLiteral("1"), 0, 70);
    perPack->setVisible(false);
    // The units per pack mean something for packs alone, so the field appears once a type other
    // than "single" is chosen.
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
    figures->addWidget(label(kv::tr("tva_percent")));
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
        // With nothing chosen the value is empty and toInt fails, which leads to the message
        // asking for a product. The range is checked too, because picked_ can be replaced by a new
        // page while this dialog is open.
        if (!ok || index < 0 || index >= static_cast<int>(self->picked_.size())) {
            self->tell(kv::tr("snack_please_select_product"), Tone::error);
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
    // Two words are sent: a draft stays a draft, and any other choice goes as pending. An order
    // shown as "approved" is therefore saved as pending.
    return QString::fromLatin1(chosen == QLatin1String(PurchaseOrder::kDraft) ? PurchaseOrder::kDraft
                                                                              : PurchaseOrder::kPending);
}

void PurchaseOrderEditor::setCatalogShown(bool shown) {
    picker_->setVisible(shown);
    // Showing or hiding the panel changes the height the form needs, so the dialog is asked to lay
    // itself out again.
    relayoutLater();
}

bool PurchaseOrderEditor::catalogShown() const {
    // Asked relative to its parent, so a picker switched on counts as shown even before the dialog
    // itself is on the screen.
    return picker_->isVisibleTo(picker_->parentWidget());
}

QString PurchaseOrderEditor::subtitleText() const {
    return subtitle_->text();
}

PurchaseOrder PurchaseOrderEditor::orderToSave() const {
    // Starts from the edited order, so whatever the form has no field for, such as the order
    // number and the shipping cost, is kept. The lines below overwrite what the form does hold.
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
    // A second press while a write is running is ignored, so one form has at most one write under
    // way.
    if (isBusy()) return;
    if (!fields_->validateAll()) {
        tell(kv::tr("snack_please_select_supplier"), Tone::error);
        return;
    }
    if (lines_.empty()) {
        tell(kv::tr("snack_add_at_least_one_item"), Tone::error);
        return;
    }
    // Typed figures can bring a line down to zero after it was added, so each line is checked
    // again here. The first one without a positive quantity and cost stops the save, and nothing
    // is sent.
    for (const auto& line : lines_) {
        if (line.orderedQuantity <= 0 || line.unitCost.toDouble() <= 0) {
            tell(kv::tr("snack_invalid_qty_cost"), Tone::error);
            return;
        }
    }
    [[maybe_unused]] auto work = submit(orderToSave());
}

QCoro::Task<> PurchaseOrderEditor::submit(PurchaseOrder entered) {
    QPointer<PurchaseOrderEditor> self(this);
    // From here until setBusy(false) the form counts as busy, which blocks both a second save and
    // the close icon.
    setBusy(true);
    const auto repository = hooks_.orders;
    const bool edit = editing_.has_value();
    // Once the back office may have made a new order, what was sent then goes again, whatever the
    // form says since: its request id never goes with another body.
    PurchaseOrder order = std::move(entered);
    bool changed = false;
    if (!edit) {
        // The body must be made before the order is moved into the pin on the next line. An edit
        // skips all this, as it goes without a request id.
        Json body = PurchaseOrderMapper::toCreateDto(order).toJson();
        FormPin<SentOrder>::Send send = pin_.send({.order = std::move(order), .body = std::move(body)});
        order = std::move(send.values.order);
        // Suppose 5 pieces were sent, the outcome stayed unknown and the user then typed 6: the 5
        // go again, and `changed` makes the messages below say so.
        changed = send.changed;
    }
    std::optional<PurchaseOrder> savedOrder;
    std::exception_ptr error;
    try {
        QCoro::Task<PurchaseOrder> task = edit ? repository->updatePurchaseOrder(order)
                                               : repository->createPurchaseOrder(order, requestId_);
        savedOrder = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    // If the editor was closed during the wait, its members are gone: nothing after this line may
    // run, not even the messages.
    if (!self) co_return;
    setBusy(false);
    // Told before any branch returns, whether the write succeeded or failed, because the next save
    // depends on whether this outcome was clear.
    if (!edit) pin_.ended(outcomeUnknown(error));
    // Saved, or queued offline (it goes at the next sync): said, and the editor closes.
    const auto closeSaying = [this](const QString& text, Tone tone) {
        // Set before done(), whose finished signal makes the callback from `open` read saved().
        saved_ = true;
        tell(text, tone);
        done(Accepted);
    };
    // Sent again as first sent while the form had changed: said, naming the order as made (its
    // number) or as it waits offline (its supplier).
    const auto closeAsFirstSent = [this, &order](const ListOutcome& outcome, const QString& made) {
        saved_ = true;
        //% "The purchase order was made as “%1”. Your changes were not saved: edit it to change them."
        const ui::Notice notice =
            ui::firstValuesNotice(outcome, kv::tr("po_made_as_first_sent"),
                                  made.isEmpty() ? order.supplierName.value_or(QString()) : made);
        lastMessage_ = notice.text;
        ui::NoticeQueue::post(this, notice);
        done(Accepted);
    };
    if (!error) {
        if (changed) {
            closeAsFirstSent({.kind = ListOutcome::Kind::done},
                             savedOrder ? savedOrder->orderNumber : QString());
            co_return;
        }
        // A plain success has three wordings, and an edit is told as an update even when the order
        // is a draft.
        const bool draft = order.status == QLatin1String(PurchaseOrder::kDraft);
        closeSaying(edit    ? kv::tr("snack_po_updated")
                    : draft ? kv::tr("snack_po_draft_saved")
                            : kv::tr("snack_po_created"),
                    Tone::success);
        co_return;
    }
    // A write kept offline arrives as an exception too, so the error is thrown again to read its
    // kind. Anything not derived from std::exception counts as not queued and falls through to the
    // failure messages.
    bool queued = false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        queued = errorKind(e) == ErrorKind::OfflineQueued;
    } catch (...) {
    }
    if (queued) {
        if (changed) {
            closeAsFirstSent({.kind = ListOutcome::Kind::queued}, {});
        } else {
            closeSaying(friendlyErrorMessage(error), Tone::queued);
        }
        co_return;
    }
    // The back office may have made the order before it failed: the same form saved again sends
    // what it sent under the same request id and never makes a second one; the list behind is read
    // again at once, to show what the back office holds.
    const std::optional<QString> unconfirmed =
        edit
            ? std::nullopt
            : unconfirmedMessage(
                  error,
                  {
                      //% "The back office had a problem (status %1) and may have kept this order. Save again: it will not be made twice."
                      .withStatus = kv::tr("po_create_unconfirmed"),
                      //% "No clear answer came from the back office, which may have kept this order. Save again: it will not be made twice."
                      .untold = kv::tr("po_create_unconfirmed_untold"),
                  });
    if (unconfirmed) {
        // The editor stays open with saved_ unset, so the user can press Save again from the same
        // form. Reading the list again is optional and skipped when no hook was given.
        tell(*unconfirmed, Tone::error);
        if (hooks_.readAgain) hooks_.readAgain();
        co_return;
    }
    // What remains is a failure with a clear answer, or any failed edit. The form stays open as
    // filled in, ready to be corrected and saved again.
    tell(kv::tr("po_save_failed").arg(friendlyErrorMessage(error)), Tone::error);
}

void PurchaseOrderEditor::tell(const QString& text, Tone tone) {
    // The text is kept beside the posted notice, so what the user was last told can still be read
    // after the notice is gone.
    lastMessage_ = text;
    ui::postToneNotice(this, text, tone);
}

}  // namespace kv
