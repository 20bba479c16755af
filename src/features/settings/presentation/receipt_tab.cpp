/*
 * Builds the form for the receipt settings and keeps it in step with the cubit. Input in a widget
 * becomes a small change passed to the cubit's edit, and render writes the resulting state back
 * into the widgets when the cubit reports it. The widgets hold no settings of their own, so save,
 * test print and preview work from the cubit. Fixed texts are registered in texts_ and applied
 * again when the language changes. Several widgets are found by their index, so the order in which
 * they are made has to match the tables that render reads.
 */
#include "features/settings/presentation/receipt_tab.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/form.h"
#include "core/ui/painting.h"
#include "core/ui/text_field.h"
#include "features/settings/presentation/bloc/receipt_preview.h"
#include "features/settings/presentation/receipt_preview_dialog.h"

namespace kv {
namespace {

using namespace settings_ui;

// The text the rate field keeps: digits and points only.
QString rateCharacters(const QString& text) {
    // Goes character by character and does not parse a number, so an empty or half-typed rate is
    // possible: "20 %" becomes "20". Comparing with '0' to '9' also leaves out the digits of other
    // scripts, which QChar::isDigit would accept.
    QString kept;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) kept += c;
    }
    return kept;
}

// The caption is a translation key, while the chip's title comes from receiptFormatName.
struct FormatChip {
    ReceiptFormat format;
    const char* caption;
    const char* icon;
};

// This order is the one on screen. The constructor stores each chip under its format's value, so
// reordering the entries does not disturb render, but a format with a slot in formats_ needs an
// entry here because render uses every slot.
constexpr FormatChip kFormatChips[] = {
    //% "80 mm thermal"
    {ReceiptFormat::mm80, KV_TR_NOOP("format_80mm_thermal"), "receipt_long"},
    //% "58 mm thermal"
    {ReceiptFormat::mm58, KV_TR_NOOP("format_58mm_thermal"), "receipt"},
    //% "A4 paper"
    {ReceiptFormat::a4, KV_TR_NOOP("format_a4_paper"), "article"},
    //% "A5 paper"
    {ReceiptFormat::a5, KV_TR_NOOP("format_a5_paper"), "description"},
};

// The pointer to member lets one loop build the switches and another draw them, without code for
// each setting.
struct DisplaySwitch {
    const char* title;
    const char* subtitle;
    const char* icon;
    bool ReceiptForm::*field;
};

// An entry's position is also its index in display_, which both the constructor and render rely
// on.
constexpr DisplaySwitch kDisplaySwitches[] = {
    {KV_TR_NOOP("settings_show_order_num_title"), KV_TR_NOOP("subtitle_show_order_ref"), "tag",
     &ReceiptForm::showOrderNumber},
    {KV_TR_NOOP("settings_show_datetime_title"), KV_TR_NOOP("subtitle_show_datetime"), "schedule",
     &ReceiptForm::showDateTime},
    {KV_TR_NOOP("settings_show_barcode_title"), KV_TR_NOOP("subtitle_show_qr"), "qr_code",
     &ReceiptForm::showBarcode},
};

}  // namespace

// The sections are built top to bottom inside a content widget that is then placed in a scroll
// area. Listening and the first render come at the very end, because render touches widgets from
// all the sections.
ReceiptTab::ReceiptTab(ReceiptSettingsCubit& cubit, QWidget* parent) : QWidget(parent), cubit_(cubit) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);

    errorBanner_ = infoBanner("error_outline", {}, color(roles::tones::danger.onContainer),
                              color(roles::dangerPale), color(roles::tones::danger.border), content);
    errorText_ = errorBanner_->findChild<QLabel*>(QStringLiteral("bannerText"));
    // Starts hidden; render shows it when the state says that loading failed.
    errorBanner_->hide();
    column->addWidget(errorBanner_);

    // 1. Merchant and logo.
    auto* merchant = sectionCard("storefront", color(roles::highlight), content);
    texts_.add([merchant] { merchant->setTitle(kv::tr("settings_merchant_info")); });
    auto* merchantRow = new QHBoxLayout;
    merchantRow->setSpacing(20);
    auto* logoColumn = new QVBoxLayout;
    logoColumn->setSpacing(8);
    logo_ = new LogoBox(88, "image", merchant);
    logoColumn->addWidget(logo_, 0, Qt::AlignHCenter);
    auto* logoButtons = new QHBoxLayout;
    logoButtons->setSpacing(6);
    auto* upload = ui::actionIcon("upload", {}, color(roles::highlight), merchant, true);
    //% "Upload"
    texts_.add([upload] { ui::setTip(upload, kv::tr("upload_logo_tooltip")); });
    upload->setObjectName(QStringLiteral("uploadLogo"));
    connect(upload, &QAbstractButton::clicked, this, &ReceiptTab::pickLogo);
    removeLogo_ = ui::actionIcon("delete_outline", {}, color(roles::tones::danger.ink), merchant, true);
    texts_.add([remove = removeLogo_] { ui::setTip(remove, kv::tr("remove")); });
    removeLogo_->setObjectName(QStringLiteral("removeLogo"));
    // Empties just the path in the form; the picture file itself is not touched here.
    connect(removeLogo_, &QAbstractButton::clicked, this,
            [this] { cubit_.edit([](ReceiptForm& f) { f.logoPath.clear(); }); });
    logoButtons->addStretch(1);
    logoButtons->addWidget(upload);
    logoButtons->addWidget(removeLogo_);
    logoButtons->addStretch(1);
    logoColumn->addLayout(logoButtons);
    auto* showRow = new QHBoxLayout;
    showRow->setSpacing(6);
    auto* showLogo = new ui::ToggleSwitch(color(roles::highlight), merchant, true);
    showLogo->setObjectName(QStringLiteral("showLogo"));
    // Uses clicked, which Qt emits for the user's action but not for setChecked, so render can set
    // the switch without causing another edit.
    connect(showLogo, &QAbstractButton::clicked, this,
            [this](bool on) { cubit_.edit([on](ReceiptForm& f) { f.showLogo = on; }); });
    showLogo_ = showLogo;
    auto* showLabel = ui::textLabel({}, 12, QFont::Medium, color(roles::onSurfaceMuted), merchant);
    texts_.add([showLabel] { showLabel->setText(kv::tr("show_label")); });
    showRow->addStretch(1);
    showRow->addWidget(showLogo);
    showRow->addWidget(showLabel);
    showRow->addStretch(1);
    logoColumn->addLayout(showRow);
    logoColumn->addStretch(1);
    merchantRow->addLayout(logoColumn);

    // The fields are rows of one form laid into the cards' own lines; the form itself shows nothing.
    auto* fields = new ui::Form(this);
    fields->hide();
    // Makes one text field, puts its row into the given layout and ties it to one string of the
    // form. The label key doubles as the row's key, by which the label is set again later. A null
    // hintKey selects fixedHint, a placeholder that is the same in every language, as for the
    // phone and the rate. The lambda captures locals by reference and is called only in this
    // constructor; the handlers it connects take copies.
    auto makeField = [&](const char* icon, const char* labelKey, const char* hintKey,
                         const QString& fixedHint, QString ReceiptForm::*member,
                         QBoxLayout* into) -> ui::Form::Row& {
        auto* line = new ui::TextField;
        line->setLeadingIcon(icon);
        line->setMinimumHeight(40);
        const QString key = QString::fromLatin1(labelKey);
        ui::Form::Row& row = fields->row(key, {}, line, into);
        texts_.add([fields, line, key, labelKey, hintKey, fixedHint] {
            fields->setLabel(key, kv::tr(labelKey));
            line->setPlaceholderText(hintKey ? kv::tr(hintKey) : fixedHint);
        });
        // The field's text, not the signal's: a field's filter may have changed what was typed.
        connect(line, &QLineEdit::textEdited, this, [this, member, line] {
            const QString text = line->text();
            cubit_.edit([member, text](ReceiptForm& form) { form.*member = text; });
        });
        // The order of the calls gives each field its index: name 0, address 1, phone 2, email 3,
        // website 4, tax id 5, tax label 6 and rate 7. The texts array in render has to list the
        // same order, and field() reads by it too.
        fields_.push_back(line);
        return row;
    };
    auto* fieldsColumn = new QVBoxLayout;
    fieldsColumn->setSpacing(12);
    makeField("store", KV_TR_NOOP("label_business_name"), KV_TR_NOOP("hint_business_name"), {},
              &ReceiptForm::merchantName, fieldsColumn);
    makeField("location_on", KV_TR_NOOP("label_address"), KV_TR_NOOP("hint_address"), {},
              &ReceiptForm::merchantAddress, fieldsColumn);
    auto* pair1 = new QHBoxLayout;
    pair1->setSpacing(12);
    makeField("phone", KV_TR_NOOP("label_phone"), nullptr, QStringLiteral("+212 600 000 000"),
              &ReceiptForm::merchantPhone, pair1);
    makeField("email", KV_TR_NOOP("label_email_field"), KV_TR_NOOP("hint_contact_email"), {},
              &ReceiptForm::merchantEmail, pair1);
    fieldsColumn->addLayout(pair1);
    auto* pair2 = new QHBoxLayout;
    pair2->setSpacing(12);
    makeField("public", KV_TR_NOOP("label_website_field"), KV_TR_NOOP("hint_website"), {},
              &ReceiptForm::merchantWebsite, pair2);
    makeField("badge", KV_TR_NOOP("label_tax_id_ice"), KV_TR_NOOP("hint_ice_number"), {},
              &ReceiptForm::merchantTaxId, pair2);
    fieldsColumn->addLayout(pair2);
    merchantRow->addLayout(fieldsColumn, 1);
    merchant->body()->addLayout(merchantRow);
    column->addWidget(merchant);

    // 2. Tax.
    auto* tax = sectionCard("percent", color(roles::highlight), content);
    texts_.add([tax] { tax->setTitle(kv::tr("settings_tax_config")); });
    auto* trailing = new QWidget(tax);
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(8);
    taxState_ = ui::textLabel({}, 13, QFont::DemiBold, color(roles::successStrong), trailing);
    trailingRow->addWidget(taxState_);
    auto* taxSwitch = new ui::ToggleSwitch(color(roles::successStrong), trailing, true);
    taxSwitch->setObjectName(QStringLiteral("taxEnabled"));
    connect(taxSwitch, &QAbstractButton::clicked, this,
            [this](bool on) { cubit_.edit([on](ReceiptForm& f) { f.taxEnabled = on; }); });
    taxSwitch_ = taxSwitch;
    trailingRow->addWidget(taxSwitch);
    tax->setTrailing(trailing);
    // Page 0 holds the tax fields and page 1 the notice that tax is off; render selects them by
    // these numbers, so the order of the two addWidget calls counts. Switching pages leaves the
    // label and the rate in the form.
    taxForms_ = new QStackedWidget(tax);
    auto* taxOn = new QWidget(taxForms_);
    auto* taxOnColumn = new QVBoxLayout(taxOn);
    taxOnColumn->setContentsMargins(0, 0, 0, 0);
    taxOnColumn->setSpacing(12);
    auto* taxRow = new QHBoxLayout;
    taxRow->setSpacing(12);
    // makeField has to run first, since a stretch factor can be set only for a widget already in
    // the layout. The label gets two parts of the width and the rate one.
    taxRow->setStretchFactor(makeField("label", KV_TR_NOOP("label_tax_label_field"),
                                       KV_TR_NOOP("hint_tax_label_text"), {}, &ReceiptForm::taxLabel, taxRow)
                                 .widget(),
                             2);
    auto* rateBox = new QHBoxLayout;
    rateBox->setSpacing(6);
    ui::Form::Row& rate = makeField("percent", KV_TR_NOOP("rate_percent"), nullptr, QStringLiteral("20"),
                                    &ReceiptForm::taxRate, rateBox);
    // The cast holds because makeField creates each field as a ui::TextField.
    static_cast<ui::TextField*>(rate.field())->setFilter(rateCharacters);
    rate.field()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    rateBox->setStretchFactor(rate.widget(), 1);
    auto* percent =
        ui::textLabel(QStringLiteral("%"), 15, QFont::DemiBold, color(roles::onSurfaceMuted), taxOn);
    // Has the field's own minimum height and sits at the bottom of the box, so the sign is centred
    // on the input and not on the whole row.
    percent->setFixedHeight(rate.field()->minimumHeight());
    percent->setAlignment(Qt::AlignCenter);
    rateBox->addWidget(percent, 0, Qt::AlignBottom);
    taxRow->addLayout(rateBox, 1);
    taxOnColumn->addLayout(taxRow);
    auto* breakdown =
        new ui::ToggleRow("receipt", {}, {}, false, color(roles::highlight), taxOn, /*tile=*/true);
    texts_.add([breakdown] {
        breakdown->setTexts(kv::tr("settings_show_tax_breakdown_title"), kv::tr("subtitle_show_tax_line"));
    });
    connect(breakdown, &ui::ToggleRow::toggled, this,
            [this](bool on) { cubit_.edit([on](ReceiptForm& f) { f.showTaxBreakdown = on; }); });
    // Keeps the switch inside the row, because render sets its state directly.
    breakdown_ = breakdown->toggle();
    taxOnColumn->addWidget(breakdown);
    taxForms_->addWidget(taxOn);
    auto* taxOff = new QWidget(taxForms_);
    auto* taxOffColumn = new QVBoxLayout(taxOff);
    taxOffColumn->setContentsMargins(0, 0, 0, 0);
    auto* disabled = infoBanner("info_outline", {}, color(roles::tones::warning.onContainer),
                                color(roles::warningPale), color(roles::tones::warning.border), taxOff);
    auto* disabledText = disabled->findChild<QLabel*>(QStringLiteral("bannerText"));
    texts_.add([disabledText] { disabledText->setText(kv::tr("tax_disabled_message")); });
    taxOffColumn->addWidget(disabled);
    taxOffColumn->addStretch(1);
    taxForms_->addWidget(taxOff);
    tax->body()->addWidget(taxForms_);
    column->addWidget(tax);

    // 3. Format.
    auto* format = sectionCard("receipt", color(roles::highlight), content);
    texts_.add([format] { format->setTitle(kv::tr("settings_receipt_format")); });
    auto* paperSize = ui::textLabel({}, 12, QFont::Medium, color(roles::onSurfaceMuted), format);
    texts_.add([paperSize] { paperSize->setText(kv::tr("label_paper_size")); });
    format->body()->addWidget(paperSize);
    auto* formatRow = new QHBoxLayout;
    formatRow->setSpacing(10);
    for (const FormatChip& chip : kFormatChips) {
        ui::ChoiceChip::Style style;
        style.filled = false;
        style.border = 1.5;
        style.height = 58;
        auto* c = new ui::ChoiceChip(receiptFormatName(chip.format).toUpper(), style, format);
        c->setIcon(chip.icon);
        texts_.add([c, key = chip.caption] { c->setCaption(kv::tr(key)); });
        c->setObjectName(QStringLiteral("format_") + receiptFormatName(chip.format));
        const ReceiptFormat value = chip.format;
        // The click just changes the form's format. Which chip is checked is decided in render,
        // which compares each slot with that format.
        connect(c, &QAbstractButton::clicked, this,
                [this, value] { cubit_.edit([value](ReceiptForm& f) { f.format = value; }); });
        // Stored by the format's value and not by the position in the loop, as render looks it up
        // that way.
        formats_[static_cast<std::size_t>(chip.format)] = c;
        formatRow->addWidget(c, 1);
    }
    format->body()->addLayout(formatRow);
    column->addWidget(format);

    // 4. Display.
    auto* display = sectionCard("tune", color(roles::highlight), content);
    texts_.add([display] { display->setTitle(kv::tr("settings_display_options")); });
    for (std::size_t i = 0; i < std::size(kDisplaySwitches); ++i) {
        const DisplaySwitch& d = kDisplaySwitches[i];
        auto* tile =
            new ui::ToggleRow(d.icon, {}, {}, false, color(roles::highlight), display, /*tile=*/true);
        texts_.add([tile, d] { tile->setTexts(kv::tr(d.title), kv::tr(d.subtitle)); });
        // Copied out of the table entry so that the handler holds just the pointer to the setting
        // it changes.
        const auto member = d.field;
        connect(tile, &ui::ToggleRow::toggled, this,
                [this, member](bool on) { cubit_.edit([member, on](ReceiptForm& f) { f.*member = on; }); });
        display_[i] = tile->toggle();
        display->body()->addWidget(tile);
    }
    column->addWidget(display);

    // 5. Footer.
    auto* footerCard = sectionCard("format_quote", color(roles::highlight), content);
    texts_.add([footerCard] { footerCard->setTitle(kv::tr("settings_footer_msg_section")); });
    footer_ = new ui::TextArea(footerCard);
    footer_->setObjectName(QStringLiteral("footerNote"));
    // Tab moves on to the next widget instead of putting a tab character into the note.
    footer_->setTabChangesFocus(true);
    // Room for two lines of text plus 26 for the frame and margins: a line spacing of 17 gives 60.
    footer_->setFixedHeight(footer_->fontMetrics().lineSpacing() * 2 + 26);
    texts_.add([this] { footer_->setPlaceholderText(kv::tr("hint_footer_message")); });
    // textChanged is also emitted when render calls setPlainText. At that point the state already
    // holds the same text, so the comparison stops the change from going back to the cubit as a
    // new edit.
    connect(footer_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = footer_->toPlainText();
        if (text != cubit_.state().form.footerNote)
            cubit_.edit([text](ReceiptForm& f) { f.footerNote = text; });
    });
    footerCard->body()->addWidget(footer_);
    column->addWidget(footerCard);

    // 6. Buttons.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* save = ui::toneButton(color(roles::highlight), "save", {}, false, content);
    save->setObjectName(QStringLiteral("saveReceipt"));
    texts_.add([save] { save->setText(kv::tr("save_settings")); });
    connect(save, &QAbstractButton::clicked, this, [this] { cubit_.save(); });
    save_ = save;
    auto* preview = ui::toneButton(color(roles::successStrong), "preview", {}, true, content);
    preview->setObjectName(QStringLiteral("previewReceipt"));
    texts_.add([preview] { preview->setText(kv::tr("label_preview")); });
    connect(preview, &QAbstractButton::clicked, this, &ReceiptTab::showPreview);
    preview_ = preview;
    testPrint_ = ui::toneButton(color(roles::onSurfaceMuted), "print", {}, true, content);
    testPrint_->setObjectName(QStringLiteral("testPrintReceipt"));
    texts_.add([this] { testPrint_->setText(kv::tr("label_test_print")); });
    connect(testPrint_, &QAbstractButton::clicked, this, [this] { cubit_.testPrint(); });
    // The equal stretch gives the three buttons the same share of the row.
    for (ui::Button* b : {save, preview, testPrint_}) {
        b->setControlHeight(46);
        buttons->addWidget(b, 1);
    }
    column->addLayout(buttons);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui::scrollColumn(content, this));

    // Listening covers later changes, and the direct call draws the state that is already there.
    subscription_ = cubit_.listen([this](const ReceiptTabState& s) { render(s); });
    render(cubit_.state());
}

// The value of `which` is used as the index without a range check, so its enumeration has to
// follow the order of the makeField calls.
QLineEdit* ReceiptTab::field(Field which) const {
    return fields_[static_cast<std::size_t>(which)];
}

// isHidden tells whether the banner itself was hidden, so the answer is also right while the tab
// is not on screen, where isVisible would be false. The check is needed because render fills in
// the label even when nothing failed.
QString ReceiptTab::loadErrorText() const {
    return errorBanner_->isHidden() ? QString() : errorText_->text();
}

// Draws the whole state each time, whatever part of it changed. It can run in the middle of the
// user's typing, so it must not disturb a widget that already shows the right value.
void ReceiptTab::render(const ReceiptTabState& s) {
    const ReceiptForm& f = s.form;
    // In the order of fields_, index by index. The loop below runs over fields_, so a new field
    // needs its entry here or the read goes past the end.
    const QString* texts[] = {&f.merchantName,    &f.merchantAddress, &f.merchantPhone, &f.merchantEmail,
                              &f.merchantWebsite, &f.merchantTaxId,   &f.taxLabel,      &f.taxRate};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // setText moves the cursor to the end. Skipping equal texts lets the user type in the
        // middle of a word, as each keystroke passes through the cubit and may come back here.
        if (fields_[i]->text() != *texts[i]) fields_[i]->setText(*texts[i]);
    }
    // Compared for the same reason; setPlainText would also drop the undo history.
    if (footer_->toPlainText() != f.footerNote) footer_->setPlainText(f.footerNote);

    const QString logo = f.logoPath.trimmed();
    const bool logoExists = fileExists(logo);
    // The picture shows only if it is switched on and its file exists. The remove button below
    // depends on the file alone, so a logo that is switched off can still be removed.
    logo_->setPath(logo, f.showLogo && logoExists);
    logo_->setPlaceholderText(kv::tr("no_logo"));
    removeLogo_->setVisible(logoExists);
    showLogo_->setChecked(f.showLogo);

    taxSwitch_->setChecked(f.taxEnabled);
    taxState_->setText(f.taxEnabled ? kv::tr("enabled") : kv::tr("disabled"));
    // Changes one colour in a copy of the palette and sets it back, which keeps the label's other
    // colours.
    QPalette palette = taxState_->palette();
    palette.setColor(QPalette::WindowText,
                     QColor(f.taxEnabled ? roles::successStrong : roles::onSurfaceMuted));
    taxState_->setPalette(palette);
    taxForms_->setCurrentIndex(f.taxEnabled ? 0 : 1);
    breakdown_->setChecked(f.showTaxBreakdown);
    // Compares each slot with the chosen format, so choosing one chip also unchecks the one chosen
    // before.
    for (std::size_t i = 0; i < formats_.size(); ++i)
        formats_[i]->setChecked(static_cast<std::size_t>(f.format) == i);
    // Reads the setting through the pointer at the same index of the table that the switch was
    // built from.
    for (std::size_t i = 0; i < display_.size(); ++i) display_[i]->setChecked(f.*kDisplaySwitches[i].field);

    errorBanner_->setVisible(s.status == LoadStatus::failed);
    //% "The stored receipt settings could not be read (%1). Saving is off, so they are not overwritten."
    errorText_->setText(kv::tr("receipt_settings_unreadable").arg(s.loadError));
    // Saving follows the state, while the preview button stays enabled in every state.
    save_->setEnabled(s.canSave());
    testPrint_->setBusy(s.printing);
}

void ReceiptTab::showPreview() {
    // The preview is built from the cubit's values at this moment and handed over as a finished
    // object, so unsaved edits to the form need no widget to be read here.
    auto* dialog =
        new ReceiptPreviewDialog(this, ReceiptPreview::build(cubit_.current(), cubit_.previewOrder()));
    preview_dialog_ = dialog;
    dialog->open();
}

void ReceiptTab::pickLogo() {
    //% "Images (%1)"
    const QString filter = kv::tr("image_files_filter").arg(settings_ui::kImagePatterns);
    const QString path = QFileDialog::getOpenFileName(this, kv::tr("select_logo_image"), QString(), filter);
    // An empty path means that the user cancelled, and the form keeps its logo.
    if (path.isEmpty()) return;
    // Puts just the path into the form; the picture is neither copied nor opened at this point.
    cubit_.edit([path](ReceiptForm& f) { f.logoPath = path; });
}

// A change of language first applies the registered texts again. The render after it is needed for
// the texts that depend on the state and are not registered: the logo placeholder, the word beside
// the tax switch and the load error.
void ReceiptTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        texts_.apply();
        render(cubit_.state());
    }
    QWidget::changeEvent(event);
}

}  // namespace kv
