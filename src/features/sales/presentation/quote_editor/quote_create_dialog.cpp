/*
 * Runs the dialog that creates, edits or shows a quote. The constructor copies the quote into
 * local state and drafts, then an asynchronous customer read leads to the form or to an error page
 * with a retry. Changes to the lines or the VAT switch alter that state, and renderItems() redraws
 * rows and totals from it. Saving validates the form, hands a request to the quote machine and
 * waits for its state, which closes the dialog or leaves it open for another try. The catalogue
 * picker works beside this on its own subscription, page by page.
 */
#include "features/sales/presentation/quote_editor/quote_create_dialog.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/collections/list_outcome.h"
#include "core/config/app_settings.h"
#include "core/config/money_format.h"
#include "core/i18n/app_translations.h"
#include "core/ui/action_buttons.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/date_picker.h"
#include "core/ui/drop_down.h"
#include "core/ui/form.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/painting.h"
#include "core/ui/scroll_column.h"
#include "core/ui/spinner.h"
#include "core/ui/status_badge.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "core/ui/toggle.h"
#include "core/ui/total_chip.h"
#include "core/util/day_text.h"
#include "features/sales/presentation/bloc/quote_bloc.h"
#include "features/sales/presentation/quote_editor/quote_item_dialogs.h"

namespace kv {
namespace {

constexpr int kEditorWidth = 1100;
// In seconds, as QDateTime::addSecs() takes them: 30 of these, the default validity of a new
// quote, make 2,592,000.
constexpr qint64 kDay = 86'400;
// Also the limit of the product query and the step of its offset. The grid puts tile i at row i /
// 5, column i % 5, so tile 7 lands in row 1, column 2; a change here has to fit that layout.
constexpr int kTilesPerPage = 10;  // two rows of five

QColor role(QRgb value) {
    return ui::color(value);
}

// The labels follow the mode, and `create` wins over `readOnly`: the cancel button reads "close"
// only for an existing quote that is being looked at, where there is nothing to cancel.
ui::EditorDialog::EditorOptions editorOptions(bool create, bool readOnly) {
    ui::EditorDialog::EditorOptions options;
    options.width = kEditorWidth;
    //% "Create Quote"
    //% "Update Quote"
    options.saveText = create ? kv::tr("quote_create") : kv::tr("quote_update");
    options.cancelText = readOnly && !create ? kv::tr("close") : kv::tr("cancel");
    options.outsideClickCloses = true;
    return options;
}

// A 48-high grey box showing a text: the fields of a quote that is only looked at.
QWidget* readOnlyField(const QString& text, QWidget* parent) {
    auto* box = new ui::Surface(role(ui::roles::surfaceSunken), role(ui::roles::outline), 10, parent);
    box->setMinimumHeight(48);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 8, 14, 8);
    auto* label = ui::textLabel(text, 14, QFont::Normal, role(ui::roles::onSurfaceBody), box);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("readOnlyText"));
    row->addWidget(label, 1);
    return box;
}

// A button painted by its own paintEvent that paints again as the pointer comes and goes.
class HoverButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // The subclasses pick their colours from underMouse() while painting, and QAbstractButton does
    // not repaint merely because the pointer enters or leaves, so both handlers ask for it.
    void enterEvent(QEnterEvent* event) override {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override {
        QAbstractButton::leaveEvent(event);
        update();
    }
};

// A catalogue tile: the product's name, then its price and code, each on one line.
class ProductTile : public HoverButton {
public:
    // The text set on the button is not what gets painted, since paintEvent() draws name_ itself;
    // it serves as the accessible name. The height is held by the Fixed policy and sizeHint(),
    // while the width grows with the grid column.
    ProductTile(QString name, QString detail, QWidget* parent)
        : HoverButton(parent), name_(std::move(name)), detail_(std::move(detail)) {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(52);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setText(name_);
    }
    QSize sizeHint() const override { return {146, 52}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hot = underMouse();
        p.setPen(QPen(hot ? role(ui::roles::tones::accent.border) : role(ui::roles::outline), 1));
        p.setBrush(hot ? role(ui::roles::tones::accent.container) : role(ui::roles::surface));
        // The half-pixel inset puts the 1-pixel pen on pixel centres. Without it the border would
        // straddle two pixels and lose its outer half to clipping.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const QRect inner = rect().adjusted(10, 6, -10, -6);
        // At a height of 52 the inner box is 40 high, which gives the name and the detail 20 each.
        // A text wider than the box is cut with an ellipsis, not wrapped.
        const int half = inner.height() / 2;
        const auto align =
            Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        QFont nameFont = ui::sizedFont(font(), 13, QFont::DemiBold);
        p.setFont(nameFont);
        p.setPen(role(ui::roles::onSurface));
        p.drawText(QRect(inner.left(), inner.top(), inner.width(), half), align,
                   QFontMetrics(nameFont).elidedText(name_, Qt::ElideRight, inner.width()));
        QFont detailFont = ui::sizedFont(font(), 11, QFont::Normal);
        p.setFont(detailFont);
        p.setPen(role(ui::roles::onSurfaceMuted));
        p.drawText(QRect(inner.left(), inner.top() + half, inner.width(), half), align,
                   QFontMetrics(detailFont).elidedText(detail_, Qt::ElideRight, inner.width()));
    }

private:
    QString name_, detail_;
};

// A row of the lines: a tap on it edits the line (in the editable modes).
class LineRow : public HoverButton {
public:
    LineRow(bool shaded, bool tappable, QWidget* parent) : HoverButton(parent), shaded_(shaded) {
        if (tappable) setCursor(Qt::PointingHandCursor);
        setMinimumHeight(44);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), underMouse() && isEnabled() ? role(ui::roles::highlightPale)
                           : shaded_                   ? role(ui::roles::surfaceMuted)
                                                       : role(ui::roles::surface));
    }

private:
    bool shaded_;
};

}  // namespace

// The base class is initialised before the members, so editorOptions(!quote, ...) still sees the
// argument untouched; quote_ takes it by move only afterwards. The handlers are connected before
// loadData(), which can show the form before it even returns when no customer reader is given.
QuoteCreateDialog::QuoteCreateDialog(QWidget* host, std::optional<Quote> quote, bool readOnly,
                                     std::shared_ptr<QuoteBloc> quotes, QuoteEditorServices services,
                                     std::function<void(bool)> done)
    : ui::EditorDialog(host, editorOptions(!quote, readOnly)),
      quote_(std::move(quote)),
      readOnly_(readOnly),
      bloc_(std::move(quotes)),
      services_(std::move(services)),
      done_(std::move(done)) {
    setObjectName(QStringLiteral("QuoteCreateDialog"));
    const QDateTime now = QDateTime::currentDateTime();
    quoteDate_ = now;
    validUntil_ = now.addSecs(30 * kDay);
    if (quote_) {
        status_ = quote_->status;
        // The form works with days, so the times are made local before date() is taken from them.
        // A time of 23:30 UTC on the 5th is already the 6th one hour further east.
        quoteDate_ = quote_->quoteDate.toLocalTime();
        validUntil_ = quote_->validUntil.toLocalTime();
        vat_ = carriesTax(*quote_);
        for (const auto& item : quote_->items) drafts_.push_back(QuoteItemDraft::fromQuoteItem(item));
    }
    // The exchange empties done_ before the call, so the callback runs at most once, and not from
    // here at all when openEdit() has already taken it. Only Accepted is reported as saved.
    connect(this, &ui::Dialog::finished, this, [this](int result) {
        if (auto done = std::exchange(done_, nullptr)) done(result == Accepted);
    });
    connect(this, &ui::EditorDialog::saveRequested, this, [this] { submit(); });
    // Without a quote machine the dialog still opens and shows its quote, but submit() returns at
    // once.
    if (bloc_) blocSub_ = bloc_->listen([this](const QuoteState& state) { onQuoteState(state); });
    build();
    loadData();
}

QuoteCreateDialog::~QuoteCreateDialog() = default;

// English stands in when the services carry no settings.
QString QuoteCreateDialog::language() const {
    return services_.settings ? services_.settings->locale() : QStringLiteral("en");
}

QString QuoteCreateDialog::money(Money amount) const {
    return MoneyFormat::following(services_.settings)(amount);
}

void QuoteCreateDialog::notice(const QString& text) {
    ui::NoticeQueue::post(this, {.text = text});
}

// --- Layout ------------------------------------------------------------------------------------------

void QuoteCreateDialog::build() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    buildHeader(column);

    stack_ = new QStackedWidget(page);
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    const int available = window ? window->height() - 48 : 760;
    // The window height less 48 and another 230, kept between 280 and 640: a window 800 high gives
    // 800 - 48 - 230 = 522, and without a window it is 760 - 230 = 530. Being fixed, the stack
    // keeps its height when its pages are swapped.
    stack_->setFixedHeight(std::clamp(available - 230, 280, 640));
    loadingPage_ = new QWidget(stack_);
    auto* loadingColumn = new QVBoxLayout(loadingPage_);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new ui::Spinner(36, role(ui::roles::teal), 3, loadingPage_), 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    stack_->addWidget(loadingPage_);
    errorPage_ = buildErrorState();
    stack_->addWidget(errorPage_);
    column->addWidget(stack_, 1);
    bodyLayout()->addWidget(page);

    // A view gives up the save button for printing and offers editing only when the quote allows
    // it. quote_ is read without a check here, so view mode requires a quote.
    if (isView()) {
        saveButton()->hide();
        if (quote_->canEdit()) {
            auto* edit =
                //% "Edit Quote"
                new ui::Button(ui::Button::Variant::Outlined, kv::tr("quote_edit_title"), "edit", this);
            edit->setObjectName(QStringLiteral("editQuoteButton"));
            connect(edit, &QAbstractButton::clicked, this, [this] { openEdit(); });
            addAction(edit);
            editQuote_ = edit;
        }
        auto* print = new ui::Button(ui::Button::Variant::Filled, kv::tr("print_label"), "print", this);
        print->setObjectName(QStringLiteral("printButton"));
        connect(print, &QAbstractButton::clicked, this, [this] { printQuote(); });
        addAction(print);
        printFooter_ = print;
    }
    stack_->setCurrentWidget(loadingPage_);
}

void QuoteCreateDialog::buildHeader(QVBoxLayout* column) {
    auto* band = new ui::Surface(role(ui::roles::teal), Qt::transparent, 12, this);
    band->setObjectName(QStringLiteral("header"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(18, 14, 12, 14);
    row->setSpacing(12);
    auto* tile = new ui::IconTile(44, 10, band);
    tile->set("description", 24, Qt::white, ui::whiteAt(0.18));
    row->addWidget(tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString number = quote_ ? quote_->quoteNumber : QString();
    title_ = ui::textLabel(isCreate() ? kv::tr("new_quote")
                           : isEdit() ? kv::tr("quote_edit_title")
                                      //% "Quote Details"
                                      : kv::tr("quote_details_title"),
                           20, QFont::Bold, Qt::white, band);
    title_->setObjectName(QStringLiteral("title"));
    //% "Create a quote for your customer"
    subtitle_ = ui::textLabel(isCreate() ? kv::tr("quote_create_subtitle")
                              //% "Update quote #%1"
                              : isEdit() ? kv::tr("quote_update_subtitle").arg(number)
                                         //% "View quote #%1"
                                         : kv::tr("quote_view_subtitle").arg(number),
                              13, QFont::Normal, ui::whiteAt(0.85), band);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    // Printing, exporting and the print settings all need quote_, so a new quote gets none of
    // these icons. The helper also records each button in headerPrints_, which
    // headerPrintButtons() gives out.
    if (!isCreate()) {
        const auto icon = [&](std::string_view name, const QString& tip, auto action) {
            auto* button = ui::actionIcon(name, tip, Qt::white, band);
            connect(button, &QAbstractButton::clicked, this, action);
            row->addWidget(button);
            headerPrints_ << button;
        };
        //% "Print Quote"
        icon("print", kv::tr("quote_print"), [this] { printQuote(); });
        //% "Download / Export"
        icon("download", kv::tr("quote_download_export"), [this] { downloadQuote(); });
        //% "Print Settings"
        icon("settings", kv::tr("quote_print_settings"), [this] { showPrintSettings(); });
    }
    auto* close = ui::actionIcon("close", kv::tr("close"), Qt::white, band);
    close->setObjectName(QStringLiteral("closeIcon"));
    // The icon does nothing while a save is under way, so the dialog is still there to hear the
    // outcome.
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (!isBusy()) reject();
    });
    row->addWidget(close);
    column->addWidget(band);
}

// The message label starts out empty; loadData() writes the reason into it when a read fails, just
// before it brings this page to the front.
QWidget* QuoteCreateDialog::buildErrorState() {
    auto* page = new QWidget(stack_);
    auto* column = new QVBoxLayout(page);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(ui::iconLabel("error_outline", 48, role(ui::roles::tones::danger.ink), page), 0,
                      Qt::AlignCenter);
    auto* title = ui::textLabel(kv::tr("failed_to_load_data"), 16, QFont::Bold,
                                role(ui::roles::tones::danger.ink), page);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    errorText_ = ui::textLabel({}, 12, QFont::Normal, role(ui::roles::onSurfaceMuted), page);
    errorText_->setObjectName(QStringLiteral("errorText"));
    errorText_->setAlignment(Qt::AlignCenter);
    errorText_->setWordWrap(true);
    column->addWidget(errorText_);
    auto* retryButton = new ui::Button(ui::Button::Variant::Filled, kv::tr("retry"), "refresh", page);
    retryButton->setObjectName(QStringLiteral("retryButton"));
    connect(retryButton, &QAbstractButton::clicked, this, [this] { retry(); });
    column->addWidget(retryButton, 0, Qt::AlignCenter);
    column->addStretch(1);
    return page;
}

// Builds the form for the current mode out of the dialog's state. In a view, plain boxes replace
// the controls and members such as customerBox_, statusBox_, notes_ and terms_ are not assigned,
// which is why the setters and submit() test them before use.
QWidget* QuoteCreateDialog::buildContent() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 12, 4);
    column->setSpacing(18);
    const bool editable = !isView();
    // The fields are rows of a form laid in three lines, the items between the second and the third.
    auto* form = new ui::Form(content);
    // The form widget itself stays hidden. Its rows are laid into the line passed as `into`, where
    // `share` is their stretch.
    form->hide();
    const auto field = [form](QHBoxLayout* into, const QString& key, const QString& label, QWidget* control,
                              int share) { form->row(key, label, control, into).stretch(share); };

    // Customer, reference, status.
    QHBoxLayout* first = ui::Form::line(column, 16);
    if (editable) {
        customerBox_ = new HintDropDown;
        customerBox_->setObjectName(QStringLiteral("customerBox"));
        //% "Walk-in customer..."
        customerBox_->setPlaceholderText(kv::tr("walk_in_customer_hint"));
        // Options are keyed by the customer's id as text, which the change handler turns back into
        // a number. A customer that fails isBackOfficeCustomer() is listed too, with a mark,
        // although submit() refuses to send it.
        for (const auto& customer : customers_) {
            //% "%1 (not synced)"
            const QString name = isBackOfficeCustomer(customer.id)
                                     ? customer.name
                                     : kv::tr("customer_not_synced").arg(customer.name);
            customerBox_->addOption(QString::number(customer.id), name);
        }
        // The value is set before the signal is connected, so filling the box cannot reach
        // selectCustomer() and post its notice about an unsynced customer.
        if (selected_) customerBox_->setValue(QString::number(selected_->id));
        connect(customerBox_, &ui::DropDown::valueChanged, this,
                [this](const QString& key) { selectCustomer(key.toLongLong()); });
        //% "Customer"
        field(first, QStringLiteral("customer"), kv::tr("quote_customer"), customerBox_, 3);
    } else {
        const QString name = quote_->customerName.value_or(QString());
        //% "Walk-in"
        field(first, QStringLiteral("customer"), kv::tr("quote_customer"),
              readOnlyField(name.isEmpty() ? kv::tr("walk_in") : name, nullptr), 3);
    }
    auto* reference = new ui::TextField;
    reference->setObjectName(QStringLiteral("referenceField"));
    reference->setReadOnly(true);
    reference->setPlaceholderText(kv::tr("auto_generated"));
    reference->setText(quote_ ? quote_->quoteNumber : kv::tr("auto_generated"));
    ui::setInk(reference, role(ui::roles::onSurfaceMuted));
    field(first, QStringLiteral("reference"), kv::tr("field_reference"), reference, 2);
    if (editable) {
        statusBox_ = new HintDropDown;
        statusBox_->setObjectName(QStringLiteral("statusBox"));
        statusBox_->addOption(QStringLiteral("draft"), kv::tr("status_draft"));
        statusBox_->addOption(QStringLiteral("sent"), kv::tr("badge_sent"));
        statusBox_->addOption(QStringLiteral("accepted"), kv::tr("accepted"));
        statusBox_->setValue(status_);
        // The choice only lands in status_ here; submit() puts it into the request for an update
        // and leaves it out for a create.
        connect(statusBox_, &ui::DropDown::valueChanged, this, [this](const QString& key) { status_ = key; });
        field(first, QStringLiteral("status"), kv::tr("field_status"), statusBox_, 2);
    } else {
        field(first, QStringLiteral("status"), kv::tr("field_status"),
              readOnlyField(ui::statusText(status_), nullptr), 2);
    }

    // Dates and the VAT switch.
    QHBoxLayout* second = ui::Form::line(column, 16);
    const QDate today = QDate::currentDate();
    if (editable) {
        quoteDateField_ = new ui::DateField(dayPattern());
        quoteDateField_->setObjectName(QStringLiteral("quoteDateField"));
        quoteDateField_->setBounds(today.addDays(-365), today.addDays(365));
        quoteDateField_->setDate(quoteDate_.date());
        // The field knows days only, so the time of day already in quoteDate_ is carried over to
        // the new day. The validity field below does the same with validUntil_.
        connect(quoteDateField_, &ui::DateField::dateChanged, this,
                [this](const QDate& day) { setQuoteDate(QDateTime(day, quoteDate_.time())); });
        //% "Quote Date"
        field(second, QStringLiteral("date"), kv::tr("quote_date"), quoteDateField_, 1);
        validUntilField_ = new ui::DateField(dayPattern());
        validUntilField_->setObjectName(QStringLiteral("validUntilField"));
        // The validity cannot be picked earlier than the quote date. setQuoteDate() sets this
        // lower bound again when the quote date moves; the upper one stays 730 days from today.
        validUntilField_->setBounds(quoteDate_.date(), today.addDays(730));
        validUntilField_->setDate(validUntil_.date());
        connect(validUntilField_, &ui::DateField::dateChanged, this,
                [this](const QDate& day) { setValidUntil(QDateTime(day, validUntil_.time())); });
        //% "Valid Until"
        field(second, QStringLiteral("validUntil"), kv::tr("quote_valid_until"), validUntilField_, 1);
    } else {
        field(second, QStringLiteral("date"), kv::tr("quote_date"),
              readOnlyField(dayText(quoteDate_.date()), nullptr), 1);
        field(second, QStringLiteral("validUntil"), kv::tr("quote_valid_until"),
              readOnlyField(dayText(validUntil_.date()), nullptr), 1);
    }
    //% "TVA"
    auto* vat = new ui::TickBox(kv::tr("vat_tick"));
    vat->setObjectName(QStringLiteral("vatBox"));
    vat->setFixedHeight(48);
    vat->setMinimumWidth(110);
    vat->setChecked(vat_);
    vat->setEnabled(editable);
    connect(vat, &QAbstractButton::toggled, this, [this](bool on) { setVat(on); });
    vatBox_ = vat;
    field(second, QStringLiteral("vat"), kv::tr("field_vat"), vat, 0);

    column->addWidget(buildItemsSection(content));

    // Notes and terms.
    QHBoxLayout* third = ui::Form::line(column, 16);
    // In the editable modes the new text area is also stored through the reference, which is how
    // notes_ and terms_ come to point at it. A view leaves the pointer alone and shows a dash for
    // an absent or empty text.
    const auto textBox = [&](const QString& key, const QString& label, const QString& hint,
                             const std::optional<QString>& text, ui::TextArea*& area, const QString& name) {
        if (editable) {
            area = new ui::TextArea;
            area->setObjectName(name);
            area->setPlaceholderText(hint);
            area->setPlainText(text.value_or(QString()));
            area->setFixedHeight(64);
            field(third, key, label, area, 1);
        } else {
            const QString shown = text.value_or(QString());
            field(third, key, label, readOnlyField(shown.isEmpty() ? QStringLiteral("—") : shown, nullptr),
                  1);
        }
    };
    //% "Internal notes..."
    textBox(QStringLiteral("notes"), kv::tr("notes"), kv::tr("quote_notes_hint"),
            quote_ ? quote_->notes : std::nullopt, notes_, QStringLiteral("notesField"));
    //% "Terms & Conditions"
    //% "Payment terms..."
    textBox(QStringLiteral("terms"), kv::tr("quote_terms"), kv::tr("quote_terms_hint"),
            quote_ ? quote_->terms : std::nullopt, terms_, QStringLiteral("termsField"));
    column->addStretch(1);
    return content;
}

// Lays out the frame of the lines once: heading, picker, column headers, an empty box for rows and
// an empty totals bar. renderItems() and renderCatalog() clear and refill the empty parts, so a
// pointer to something they put there does not stay valid.
QWidget* QuoteCreateDialog::buildItemsSection(QWidget* parent) {
    const bool editable = !isView();
    auto* section = new ui::Surface(role(ui::roles::surface), role(ui::roles::outline), 12, parent);
    section->setObjectName(QStringLiteral("itemsSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(ui::iconLabel("list_alt", 20, role(ui::roles::teal), section));
    heading->addWidget(
        //% "QUOTE ITEMS"
        ui::textLabel(kv::tr("quote_items_heading"), 13, QFont::Bold, role(ui::roles::onSurface), section));
    auto* chip =
        new ui::PillLabel(role(ui::roles::highlightContainer), role(ui::roles::highlightStrong), 10, section);
    chip->setContentsMargins(8, 2, 8, 2);
    chip->setFont(ui::sizedFont(font(), 12, QFont::DemiBold));
    chip->setObjectName(QStringLiteral("countChip"));
    countChip_ = chip;
    heading->addWidget(chip);
    heading->addStretch(1);
    if (editable) {
        auto* catalog =
            ui::toneButton(role(ui::roles::teal), "inventory_2", kv::tr("catalog"), true, section);
        catalog->setObjectName(QStringLiteral("catalogPill"));
        connect(catalog, &QAbstractButton::clicked, this, [this] { setCatalogOpen(!catalogOpen_); });
        heading->addWidget(catalog);
        auto* add = ui::toneButton(role(ui::roles::teal), "add", kv::tr("add_item"), false, section);
        add->setObjectName(QStringLiteral("addItemPill"));
        connect(add, &QAbstractButton::clicked, this, [this] { showAddItemDialog(); });
        heading->addWidget(add);
    }
    column->addLayout(heading);

    if (editable) {
        picker_ = new ui::Surface(role(ui::roles::surfaceMuted), role(ui::roles::outline), 10, section);
        picker_->setObjectName(QStringLiteral("catalogPicker"));
        auto* pickerColumn = new QVBoxLayout(picker_);
        pickerColumn->setContentsMargins(10, 10, 10, 8);
        pickerColumn->setSpacing(8);
        pickerSearch_ = new ui::TextField(picker_);
        pickerSearch_->setObjectName(QStringLiteral("catalogSearch"));
        pickerSearch_->setLeadingIcon("search");
        //% "Search products by name or SKU..."
        pickerSearch_->setPlaceholderText(kv::tr("quote_search_products_hint"));
        // textEdited is emitted for typing but not for clear() or setText(), so setCatalogOpen()
        // can empty the field without resetting the query.
        connect(pickerSearch_, &QLineEdit::textEdited, this,
                [this](const QString& text) { setCatalogQuery(text); });
        pickerColumn->addWidget(pickerSearch_);
        auto* grid = new QWidget(picker_);
        tiles_ = new QGridLayout(grid);
        tiles_->setContentsMargins(0, 0, 0, 0);
        tiles_->setSpacing(8);
        for (int c = 0; c < 5; ++c) tiles_->setColumnStretch(c, 1);
        pickerColumn->addWidget(grid);
        pickerMessage_ = ui::textLabel({}, 13, QFont::Normal, role(ui::roles::onSurfaceMuted), picker_);
        pickerMessage_->setObjectName(QStringLiteral("catalogMessage"));
        pickerMessage_->setAlignment(Qt::AlignCenter);
        pickerColumn->addWidget(pickerMessage_);
        auto* pager = new QHBoxLayout;
        previousPage_ = new ui::Button(ui::Button::Variant::Icon, {}, "chevron_left", picker_);
        nextPage_ = new ui::Button(ui::Button::Variant::Icon, {}, "chevron_right", picker_);
        pageLabel_ = ui::textLabel({}, 12, QFont::Medium, role(ui::roles::onSurfaceMuted), picker_);
        pageLabel_->setAlignment(Qt::AlignCenter);
        connect(previousPage_, &QAbstractButton::clicked, this, [this] {
            if (catalogPage_ > 0) {
                --catalogPage_;
                watchCatalog();
            }
        });
        // There is no upper bound in this handler. It relies on renderCatalog(), which disables
        // the button on the last page and while a page is awaited.
        connect(nextPage_, &QAbstractButton::clicked, this, [this] {
            ++catalogPage_;
            watchCatalog();
        });
        pager->addStretch(1);
        pager->addWidget(previousPage_);
        pager->addWidget(pageLabel_);
        pager->addWidget(nextPage_);
        pager->addStretch(1);
        pickerColumn->addLayout(pager);
        picker_->setVisible(false);
        column->addWidget(picker_);
    }

    // Column headers.
    auto* header = new ui::Surface(role(ui::roles::surfaceSunken), Qt::transparent, 8, section);
    header->setObjectName(QStringLiteral("columnHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 8, 12, 8);
    const auto headerCell = [&](const QString& text, int stretch, Qt::Alignment align = Qt::AlignLeading) {
        auto* cell = ui::textLabel(text, 11, QFont::Bold, role(ui::roles::onSurfaceMuted), header);
        cell->setAlignment(align | Qt::AlignVCenter);
        headerRow->addWidget(cell, stretch);
        return cell;
    };
    // The stretches 4, 1, 2, 1, 1, 2 have to match those renderItems() gives the cells of a row,
    // and both use side margins of 12. If one side changes alone, the headers drift away from
    // their columns.
    headerCell(kv::tr("col_product"), 4);
    headerCell(kv::tr("col_qty"), 1);
    //% "UNIT PRICE"
    headerCell(kv::tr("quote_col_unit_price"), 2);
    //% "DISC"
    headerCell(kv::tr("quote_col_disc"), 1);
    auto* vatHeader = headerCell(kv::tr("tva_percent"), 1);
    vatHeader->setObjectName(QStringLiteral("vatHeader"));
    headerCell(kv::tr("col_line_total"), 2, Qt::AlignTrailing);
    // Stands above the remove buttons, which are 40 wide and exist only in the editable modes.
    if (editable) headerRow->addSpacing(40);
    column->addWidget(header);

    rowsBox_ = new QWidget(section);
    rows_ = new QVBoxLayout(rowsBox_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    column->addWidget(rowsBox_);

    totalsBar_ = new QWidget(section);
    totalsBar_->setObjectName(QStringLiteral("totalsBar"));
    // The layout installs itself on totalsBar_; renderItems() fetches it from there and casts it
    // back to QHBoxLayout, so its type has to stay the same.
    new QHBoxLayout(totalsBar_);
    column->addWidget(totalsBar_);
    return section;
}

// --- Loading -----------------------------------------------------------------------------------------

void QuoteCreateDialog::loadData() {
    const std::uint64_t ticket = ++loadTicket_;
    QPointer<QuoteCreateDialog> self(this);
    auto read = services_.customers;
    // What the coroutine needs comes in as parameters, because those are kept in its own frame.
    // Captures would live in the lambda object, a temporary that is gone by the time a suspended
    // read resumes.
    [](QPointer<QuoteCreateDialog> self, std::function<QCoro::Task<std::vector<Customer>>()> read,
       std::uint64_t ticket) -> QCoro::Task<> {
        std::vector<Customer> customers;
        std::optional<QString> failure;
        try {
            if (read) customers = co_await read();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        // The dialog may have been destroyed during the wait, so the pointer is tested before
        // anything else. A dialog already finished, or a newer read with a higher ticket, also
        // ends this one before it changes a member.
        if (!self || self->isFinished() || ticket != self->loadTicket_) co_return;
        self->loading_ = false;
        if (failure) {
            self->loadError_ = failure;
            self->errorText_->setText(*failure);
            self->stack_->setCurrentWidget(self->errorPage_);
            co_return;
        }
        self->customers_ = std::move(customers);
        // A customer already chosen is kept; otherwise the quote's own is looked up by id. This
        // has to come before showBody(), since the customer box takes its first value from
        // selected_.
        if (self->quote_ && !self->selected_ && self->quote_->customerId) {
            const auto it =
                std::find_if(self->customers_.begin(), self->customers_.end(),
                             [&](const Customer& c) { return c.id == *self->quote_->customerId; });
            if (it != self->customers_.end()) self->selected_ = *it;
        }
        self->showBody();
    }(self, std::move(read), ticket);
}

// Returns to the loading page before reading again. loadData() raises the ticket, so an earlier
// read that answers late can no longer replace the page.
void QuoteCreateDialog::retry() {
    loading_ = true;
    loadError_.reset();
    stack_->setCurrentWidget(loadingPage_);
    loadData();
}

// Makes the form anew each time, which lets it run again after another load. removeWidget() takes
// the old page out of the stack without deleting it, hence the deleteLater(). renderItems() comes
// last because it fills the widgets that buildContent() has just made.
void QuoteCreateDialog::showBody() {
    if (contentPage_) {
        stack_->removeWidget(contentPage_);
        contentPage_->deleteLater();
    }
    QWidget* content = buildContent();
    auto* scroll = ui::scrollColumn(content, stack_);
    contentPage_ = scroll;
    stack_->addWidget(scroll);
    stack_->setCurrentWidget(scroll);
    // A newly built picker is hidden and empty, so an open catalogue has to be opened again, which
    // also subscribes to its page.
    if (catalogOpen_) setCatalogOpen(true);
    renderItems();
}

// --- Lines -------------------------------------------------------------------------------------------

void QuoteCreateDialog::renderItems() {
    if (!rows_) return;
    const bool editable = !isView();
    countChip_->setText(QStringLiteral("(%1)").arg(drafts_.size()));
    // The label sits in the column header, a sibling of rowsBox_, so the search starts at their
    // common parent. A hidden label takes no room in its layout, which keeps the headers in line
    // with rows that have no VAT cell.
    if (auto* vatHeader = rowsBox_->parentWidget()->findChild<QLabel*>(QStringLiteral("vatHeader"))) {
        vatHeader->setVisible(vat_);
    }
    ui::clearLayout(rows_);
    rowTexts_.clear();
    if (drafts_.empty()) {
        auto* empty = new QWidget(rowsBox_);
        empty->setObjectName(QStringLiteral("emptyItems"));
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 18, 0, 18);
        column->setSpacing(8);
        column->addWidget(ui::iconLabel("description", 40, role(ui::roles::onSurfaceFaint), empty), 0,
                          Qt::AlignCenter);
        auto* text = ui::textLabel(kv::tr("no_items_added_yet"), 14, QFont::Medium,
                                   role(ui::roles::onSurfaceMuted), empty);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        if (editable) {
            auto* pills = new QHBoxLayout;
            pills->addStretch(1);
            auto* browse =
                ui::toneButton(role(ui::roles::teal), "inventory_2", kv::tr("browse_catalog"), true, empty);
            connect(browse, &QAbstractButton::clicked, this, [this] { setCatalogOpen(true); });
            auto* manual = ui::toneButton(role(ui::roles::teal), "add", kv::tr("add_manually"), false, empty);
            connect(manual, &QAbstractButton::clicked, this, [this] { showAddItemDialog(); });
            pills->addWidget(browse);
            pills->addWidget(manual);
            pills->addStretch(1);
            column->addLayout(pills);
        }
        rows_->addWidget(empty);
    }
    for (std::size_t i = 0; i < drafts_.size(); ++i) {
        const QuoteItemDraft& draft = drafts_[i];
        QStringList cells{draft.productName, quantityText(draft.quantity),
                          money(Money::fromDouble(draft.unitPrice))};
        // A percentage is shown without decimals, an amount through the money format, and no
        // discount as a dash, so the column has a cell in each row.
        if (draft.discountValue > 0) {
            cells << (draft.discountType == QLatin1String("percent")
                          ? QString::number(draft.discountValue, 'f', 0) + QLatin1Char('%')
                          : money(Money::fromDouble(draft.discountValue)));
        } else {
            cells << QStringLiteral("—");
        }
        // The rate is cut to a whole number, not rounded: 19.6 shows as 19%. Without VAT the cell
        // is left out, so a row has five cells instead of six.
        if (vat_)
            cells << QString::number(static_cast<long long>(std::trunc(draft.taxRate))) + QLatin1Char('%');
        cells << money(draft.lineTotal(vat_));
        rowTexts_.push_back(cells);

        auto* row = new LineRow(i % 2 == 1, editable, rowsBox_);
        row->setObjectName(QStringLiteral("lineRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 6, 12, 6);
        // The last cell, the line total, takes a stretch of 2 whatever its index. Without VAT it
        // is cell 4, where this table holds the 1 of the VAT column, so the table alone would make
        // it too narrow.
        const int stretches[] = {4, 1, 2, 1, 1, 2};
        for (int c = 0; c < cells.size(); ++c) {
            const bool last = c == cells.size() - 1;
            auto* cell =
                ui::textLabel(cells[c], 13, last ? QFont::Bold : QFont::Normal,
                              last ? role(ui::roles::onSurface) : role(ui::roles::onSurfaceBody), row);
            cell->setAlignment((last ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter);
            // Lets a click on the text fall through to the row button beneath. Otherwise the
            // labels, which cover most of the row, would be in the way of a tap meant to edit the
            // line.
            cell->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(cell, last ? 2 : stretches[c]);
        }
        if (editable) {
            auto* remove = ui::actionIcon("close", kv::tr("remove"), role(ui::roles::tones::danger.ink), row);
            remove->setObjectName(QStringLiteral("removeButton"));
            remove->setFixedWidth(40);
            // The captured index stays right because a change to drafts_ is followed by
            // renderItems(), which replaces the rows along with their handlers. The button takes
            // its own click, so removing a line does not also open it for editing.
            connect(remove, &QAbstractButton::clicked, this, [this, i] { removeDraft(static_cast<int>(i)); });
            line->addWidget(remove);
            connect(row, &QAbstractButton::clicked, this,
                    [this, i] { showEditItemDialog(static_cast<int>(i)); });
        }
        rows_->addWidget(row);
    }

    // Totals.
    auto* bar = static_cast<QHBoxLayout*>(totalsBar_->layout());
    ui::clearLayout(bar);
    totalsTexts_.clear();
    bar->addStretch(1);
    const DocumentSums sums = totals();
    // Adds a chip and records its text, so totalsTexts() gives what the bar shows, in the same
    // order. The discount is passed negated and only when there is one: a discount of 5 appears as
    // minus 5 between the subtotal and the VAT.
    const auto chip = [&](const QString& label, Money amount, bool main) {
        bar->addWidget(new ui::TotalChip(label, money(amount), main, ui::roles::tones::accent, totalsBar_));
        totalsTexts_ << label + QStringLiteral(": ") + money(amount);
    };
    chip(kv::tr("col_subtotal"), sums.subtotal, false);
    //% "DISCOUNT"
    if (sums.discount > Money()) chip(kv::tr("quote_total_discount"), -sums.discount, false);
    //% "TVA"
    if (vat_) chip(kv::tr("totals_tva"), sums.tax, false);
    chip(kv::tr("col_total"), sums.total, true);
}

QStringList QuoteCreateDialog::totalsTexts() const {
    return totalsTexts_;
}

// Gives the cells of a row as they were last rendered, five or six of them depending on VAT; a row
// out of range gives an empty list.
QStringList QuoteCreateDialog::rowTexts(int row) const {
    return row >= 0 && row < static_cast<int>(rowTexts_.size()) ? rowTexts_[row] : QStringList();
}

QString QuoteCreateDialog::titleText() const {
    return title_->text();
}

QString QuoteCreateDialog::subtitleText() const {
    return subtitle_->text();
}

QList<QAbstractButton*> QuoteCreateDialog::headerPrintButtons() const {
    return headerPrints_;
}

// An id missing from the customers read is ignored and the earlier choice stays. An unsynced
// customer can be selected, with a notice right away, but submit() will not send a quote for it.
void QuoteCreateDialog::selectCustomer(std::int64_t id) {
    const auto it =
        std::find_if(customers_.begin(), customers_.end(), [id](const Customer& c) { return c.id == id; });
    if (it == customers_.end()) return;
    selected_ = *it;
    if (customerBox_) customerBox_->setValue(QString::number(id));
    if (!isBackOfficeCustomer(id)) notice(unsyncedCustomerMessage(it->name));
}

void QuoteCreateDialog::setStatus(const QString& status) {
    status_ = status;
    if (statusBox_) statusBox_->setValue(status);
}

// Serves both the tick box and callers in code. A call from code changes the box, whose toggled
// signal leads back here; the comparison ends that round, because by then the box agrees. The VAT
// column, line totals and totals all depend on vat_, hence the redraw.
void QuoteCreateDialog::setVat(bool on) {
    vat_ = on;
    if (vatBox_ && vatBox_->isChecked() != on) vatBox_->setChecked(on);
    renderItems();
}

// Also moves the earliest day the validity field allows. The field itself is touched only when its
// day differs, so a change that came from the field is not written back to it. submit() looks at
// both dates together before sending.
void QuoteCreateDialog::setQuoteDate(const QDateTime& date) {
    quoteDate_ = date;
    if (quoteDateField_ && quoteDateField_->date() != date.date()) quoteDateField_->setDate(date.date());
    if (validUntilField_) validUntilField_->setBounds(date.date(), QDate::currentDate().addDays(730));
}

void QuoteCreateDialog::setValidUntil(const QDateTime& date) {
    validUntil_ = date;
    if (validUntilField_ && validUntilField_->date() != date.date()) validUntilField_->setDate(date.date());
}

// Works only once the editable form has been built: the text lives in the area and not in a
// member, so an earlier call has no effect. setTerms() behaves the same way.
void QuoteCreateDialog::setNotes(const QString& notes) {
    if (notes_) notes_->setPlainText(notes);
}

void QuoteCreateDialog::setTerms(const QString& terms) {
    if (terms_) terms_->setPlainText(terms);
}

// Each call appends a line, even for a product that is already listed; quantities are not merged.
void QuoteCreateDialog::addProductFromCatalog(const Product& product) {
    drafts_.push_back(QuoteItemDraft::fromProduct(product, language()));
    renderItems();
}

void QuoteCreateDialog::removeDraft(int index) {
    if (index < 0 || index >= static_cast<int>(drafts_.size())) return;
    drafts_.erase(drafts_.begin() + index);
    renderItems();
}

// The range is tested again because the edited draft comes back later than the test in
// showEditItemDialog().
void QuoteCreateDialog::replaceDraft(int index, const QuoteItemDraft& draft) {
    if (index < 0 || index >= static_cast<int>(drafts_.size())) return;
    drafts_[static_cast<std::size_t>(index)] = draft;
    renderItems();
}

// --- Catalogue picker --------------------------------------------------------------------------------

void QuoteCreateDialog::setCatalogOpen(bool open) {
    catalogOpen_ = open;
    if (!picker_) return;
    picker_->setVisible(open);
    if (open) {
        pickerSearch_
            ->clear();  // a picker shown again starts with an empty field, filtering by the last query
        watchCatalog();
    } else {
        catalogSub_.cancel();
    }
}

// A new search starts on the first page, since the old page number may lie past the end of the new
// result. With the picker closed the query is only stored, and the next opening uses it.
void QuoteCreateDialog::setCatalogQuery(const QString& query) {
    catalogQuery_ = query;
    catalogPage_ = 0;
    if (catalogOpen_) watchCatalog();
}

// Replaces the subscription with one for the current query and page. Pages count from zero, so
// catalogPage_ 2 asks for 10 products from offset 20. The old subscription is cancelled first,
// which keeps its answers from overwriting the new page.
void QuoteCreateDialog::watchCatalog() {
    catalogSub_.cancel();
    catalogShown_.reset();
    if (!services_.products) {
        catalogShown_ = QuoteProductPage{};
        renderCatalog();
        return;
    }
    QPointer<QuoteCreateDialog> self(this);
    const QuoteProductQuery query{
        .search = catalogQuery_, .offset = catalogPage_ * kTilesPerPage, .limit = kTilesPerPage};
    catalogSub_ = services_.products(query, [self](const QuoteProductPage& page) {
        if (!self) return;
        self->catalogShown_ = page;
        self->renderCatalog();
    });
    // The callback may already have run while subscribing, and then the page is drawn. If not,
    // this call removes the old tiles and shows the waiting state.
    if (!catalogShown_) renderCatalog();
}

// Draws the picker from catalogShown_. No page yet, or one marked pending, counts as waiting: no
// tiles, no message and a pager reading "1 / 1", so an empty result is not announced before the
// answer is in.
void QuoteCreateDialog::renderCatalog() {
    if (!tiles_) return;
    ui::clearLayout(tiles_);
    tileTexts_.clear();
    const bool waiting = !catalogShown_ || catalogShown_->pending;
    // The conditional yields a vector by value, a copy when a page is present; binding it to a
    // const reference keeps that temporary alive until the function returns.
    const auto& products = waiting ? std::vector<Product>{} : catalogShown_->products;
    for (std::size_t i = 0; i < products.size(); ++i) {
        const Product& product = products[i];
        const QString name = product.localizedName(language());
        const QString detail = money(Money::fromDouble(product.price)) + QStringLiteral(" · ") + product.sku;
        auto* tile = new ProductTile(name, detail, tiles_->parentWidget());
        tile->setObjectName(QStringLiteral("productTile"));
        // The product is captured by value, so the click does not depend on catalogShown_, which
        // the next page replaces.
        connect(tile, &QAbstractButton::clicked, this, [this, product] { addProductFromCatalog(product); });
        tiles_->addWidget(tile, static_cast<int>(i) / 5, static_cast<int>(i) % 5);
        tileTexts_ << name + QLatin1Char('\n') + detail;
    }
    QString message;
    // An empty catalogue is reported only when the total is zero and nothing was searched for. An
    // empty page in other cases reads as no products found.
    if (!waiting && products.empty()) {
        message = catalogShown_->total == 0 && catalogQuery_.isEmpty()
                      //% "No products loaded. Make sure the catalog is synced."
                      ? kv::tr("quote_no_products_loaded")
                      : kv::tr("no_products_found");
    }
    pickerMessage_->setText(message);
    pickerMessage_->setVisible(!message.isEmpty());
    const std::int64_t total = waiting ? 0 : catalogShown_->total;
    // Rounds up and stays at one or more: 23 products give (23 + 9) / 10 = 3 pages, and none give
    // 1. The label is capped at this count because catalogPage_ can lie beyond it when the total
    // has shrunk.
    const std::int64_t pages = std::max<std::int64_t>(1, (total + kTilesPerPage - 1) / kTilesPerPage);
    pageLabel_->setText(QStringLiteral("%1 / %2").arg(std::min(catalogPage_ + 1, pages)).arg(pages));
    previousPage_->setEnabled(catalogPage_ > 0);
    nextPage_->setEnabled(catalogPage_ + 1 < pages);
}

QStringList QuoteCreateDialog::catalogTileTexts() const {
    return tileTexts_;
}

// isHidden() tells whether the label itself was hidden, not whether it is on screen, so the
// message can be read even while the dialog is not shown.
QString QuoteCreateDialog::catalogMessage() const {
    return pickerMessage_ && !pickerMessage_->isHidden() ? pickerMessage_->text() : QString();
}

// --- Item dialogs ------------------------------------------------------------------------------------

ui::Dialog* QuoteCreateDialog::showAddItemDialog() {
    QPointer<QuoteCreateDialog> self(this);
    auto* dialog = new AddQuoteItemDialog(this, services_.products, services_.settings,
                                          [self](const QuoteItemDraft& draft) {
                                              if (!self) return;
                                              self->drafts_.push_back(draft);
                                              self->renderItems();
                                          });
    dialog->open();
    return dialog;
}

// Gives null for a line that does not exist. The edited draft comes back by index and goes through
// replaceDraft(), which redraws the lines.
ui::Dialog* QuoteCreateDialog::showEditItemDialog(int index) {
    if (index < 0 || index >= static_cast<int>(drafts_.size())) return nullptr;
    QPointer<QuoteCreateDialog> self(this);
    auto* dialog = new EditQuoteItemDialog(this, drafts_[static_cast<std::size_t>(index)],
                                           [self, index](const QuoteItemDraft& draft) {
                                               if (self) self->replaceDraft(index, draft);
                                           });
    dialog->open();
    return dialog;
}

// --- Saving ------------------------------------------------------------------------------------------

void QuoteCreateDialog::submit() {
    if (isView() || isBusy() || !bloc_) return;
    if (drafts_.empty()) {
        //% "Please add at least one item"
        notice(kv::tr("quote_add_one_item"));
        return;
    }
    if (const auto problem = quoteDatesProblem(quoteDate_.date(), validUntil_.date())) {
        notice(*problem);
        return;
    }
    if (selected_ && !isBackOfficeCustomer(selected_->id)) {
        notice(unsyncedCustomerMessage(selected_->name));
        return;
    }
    QuoteRequest request;
    request.customerId = selected_ ? std::optional(selected_->id) : std::nullopt;
    if (selected_) request.customerName = selected_->name;
    request.requestId = requestId_;
    request.quoteDate = quoteDate_;
    request.validUntil = validUntil_;
    const QString notes = notes_ ? notes_->toPlainText() : QString();
    const QString terms = terms_ ? terms_->toPlainText() : QString();
    // An empty text is left absent instead of being sent as an empty string. For an update this
    // clears what the quote held before.
    if (!notes.isEmpty()) request.notes = notes;
    if (!terms.isEmpty()) request.terms = terms;
    for (const auto& draft : drafts_) request.items.push_back(draft.toInput(vat_));
    // Both are set before an event is added, because onQuoteState() ignores states while saving_
    // is false and the machine may publish its first one during add().
    setBusy(true);
    saving_ = true;
    if (isEdit()) {
        request.status = status_;
        bloc_->add(UpdateQuote{.id = quote_->id, .quote = std::move(request)});
        return;
    }
    // Once the back office may have made the quote, what was sent then goes again, whatever the
    // form says since: its request id never goes with another body.
    const QString customer = selected_ ? selected_->name : kv::tr("walk_in");
    // The values that come back may be those of an earlier try instead of the ones just built, and
    // `changed` says when the form has moved on since. They are what must be sent. The name,
    // customer and total, identifies the quote in a notice when there is no quote number.
    const FormPin<SentQuote>::Send send = pin_.send(
        {.request = std::move(request), .name = customer + QStringLiteral(" · ") + money(totals().total)});
    sentName_ = send.values.name;
    sentChanged_ = send.changed;
    bloc_->add(CreateQuote{.quote = send.values.request});
}

// The machine may serve other screens as well, so states count only while this dialog's own save
// is pending and only for a create or an update. Kinds other than done, queued and failed change
// nothing, so the dialog stays busy through loading.
void QuoteCreateDialog::onQuoteState(const QuoteState& state) {
    if (!saving_ || isFinished()) return;
    if (state.action != DocumentAction::create && state.action != DocumentAction::update) return;
    // A create sent again as first sent while the form had changed says so, naming the quote as
    // made (its number) or as it waits offline.
    const bool firstValues = state.action == DocumentAction::create && sentChanged_;
    switch (state.kind) {
        case DocumentKind::done: {
            //% "Quote created ✓"
            const QString text = state.action == DocumentAction::create ? kv::tr("quote_created_check")
                                                                        //% "Quote updated ✓"
                                                                        : kv::tr("quote_updated_check");
            if (firstValues) {
                // The quote number names the quote when the state brings a record with one;
                // otherwise the name kept at sending takes its place.
                const QString made = state.record ? state.record->quoteNumber : QString();
                ui::NoticeQueue::post(
                    this,
                    ui::firstValuesNotice(
                        {.kind = ListOutcome::Kind::done},
                        //% "The quote was made as “%1”. Your changes were not saved: edit it to change them."
                        kv::tr("quote_made_as_first_sent"), made.isEmpty() ? sentName_ : made));
            } else {
                ui::postOutcome(this, {.kind = ListOutcome::Kind::done}, text);
            }
            finishSaved(true);
            break;
        }
        // A queued write counts as saved: the dialog closes and reports true although the server
        // has not received the quote yet.
        case DocumentKind::queued:
            if (firstValues) {
                ui::NoticeQueue::post(
                    this, ui::firstValuesNotice({.kind = ListOutcome::Kind::queued}, {}, sentName_));
            } else {
                ui::postOutcome(this, {.kind = ListOutcome::Kind::queued}, {}, state.message);
            }
            finishSaved(true);
            break;
        case DocumentKind::failed:
            saving_ = false;
            setBusy(false);
            // The pin learns whether the outcome is unknown. Only then may the quote already
            // exist, which is the case where the next try has to repeat the first values. The
            // dialog stays open with its contents either way.
            if (state.action == DocumentAction::create) pin_.ended(state.unconfirmed);
            // The back office may have kept it: its own words, which say how to go on.
            ui::postOutcome(this,
                            {.kind = ListOutcome::Kind::failed,
                             .message = state.unconfirmed ? state.message
                                                          //% "Error: %1"
                                                          : kv::tr("quote_save_error").arg(state.message)},
                            {});
            break;
        default:
            break;
    }
}

// The subscription is cancelled first, since the machine goes on to publish the list after the
// outcome and a closing dialog should not react to it. done() then ends the dialog, and the
// handler connected in the constructor passes the result to the caller.
void QuoteCreateDialog::finishSaved(bool saved) {
    saving_ = false;
    blocSub_.cancel();
    setBusy(false);
    done(saved ? Accepted : Rejected);
}

// Closes this view and opens an editor for the same quote over the same host. done_ is taken out
// before reject(), so closing the view does not report false and the editor reports in its place.
// The rest is copied into locals first, so nothing is read from this dialog once it has closed.
void QuoteCreateDialog::openEdit() {
    if (!quote_) return;
    QWidget* host = parentWidget();
    auto done = std::exchange(done_, nullptr);
    auto bloc = bloc_;
    auto services = services_;
    const Quote quote = *quote_;
    reject();
    if (host)
        openQuoteEditorDialog(host, quote, false, std::move(bloc), std::move(services), std::move(done));
}

// --- Printing ----------------------------------------------------------------------------------------

void QuoteCreateDialog::printQuote() {
    // Without a quote or a print service the action ends quietly.
    if (!quote_ || !services_.print) return;
    services_.print(this, *quote_);
}

// Exports by putting the quote's A4 text on the clipboard; no file is written. The notice is left
// out if the dialog has finished in the meantime, but the copy is still made.
void QuoteCreateDialog::downloadQuote() {
    if (!quote_ || !services_.a4Text) return;
    QString text;
    try {
        text = services_.a4Text(*quote_);
    } catch (const std::exception&) {
        return;  // the settings could not be read: the action ends quietly
    }
    QGuiApplication::clipboard()->setText(text);
    if (!isFinished()) {
        ui::postOutcome(this, {.kind = ListOutcome::Kind::done},
                        //% "Quote content copied to clipboard (A4 format)"
                        kv::tr("quote_copied_clipboard"));
    }
}

// Gives null when there is no quote, no way to read the print header, or the read throws;
// otherwise the settings dialog, already open. Its callback posts the notice only while this
// editor still exists and has not finished.
ui::Dialog* QuoteCreateDialog::showPrintSettings() {
    if (!quote_ || !services_.loadPrintHeader) return nullptr;
    QuotePrintHeader header;
    try {
        header = services_.loadPrintHeader();
    } catch (const std::exception&) {
        return nullptr;
    }
    QPointer<QuoteCreateDialog> self(this);
    auto* dialog = new QuotePrintSettingsDialog(this, header, services_.savePrintHeader, [self] {
        if (self && !self->isFinished()) {
            ui::postOutcome(self, {.kind = ListOutcome::Kind::done},
                            //% "Print settings saved ✓"
                            kv::tr("print_settings_saved"));
        }
    });
    dialog->open();
    return dialog;
}

// openQuoteEditor() and a view's openEdit() both come through here. The dialog is open on return,
// and the caller learns the result through `done`, not from the returned pointer.
QuoteCreateDialog* openQuoteEditorDialog(QWidget* host, std::optional<Quote> quote, bool readOnly,
                                         std::shared_ptr<QuoteBloc> quotes, QuoteEditorServices services,
                                         std::function<void(bool)> done) {
    auto* dialog = new QuoteCreateDialog(host, std::move(quote), readOnly, std::move(quotes),
                                         std::move(services), std::move(done));
    dialog->open();
    return dialog;
}

}  // namespace kv
