/*
 * Builds its widgets once in the constructor and then redraws them through refresh(), which works
 * out the preview page, the labels and the button states from a few fields: the selected format,
 * the busy flags, the printer list and the PDF maps. Actions change those fields first and call
 * refresh() afterwards. Slow work runs in static coroutines that hold the dialog through a
 * QPointer and test it before they touch a member again after a wait. PDF bytes flow from the
 * content's builder through loadPdf() into pdfCache_, where showPages() and downloadPdf() read
 * them. Printing sends the fixed-width text or the thermal job instead, so it doesn't need the
 * PDF.
 */
#include "features/documents/presentation/print_preview_dialog.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

#include <qcoro/qcorotimer.h>

#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/ui/button.h"
#include "core/ui/chip.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/painting.h"
#include "core/ui/spinner.h"
#include "core/ui/surface.h"
#include "core/ui/theme.h"
#include "features/device/hardware/hardware_service.h"
#include "features/documents/data/receipt_settings_storage.h"
#include "features/documents/domain/pdf/pdf_failure.h"
#include "features/documents/domain/pdf/pdf_file_name.h"
#include "platform/secure_store.h"

namespace kv {
namespace {

namespace tk = ui::tokens;

constexpr QRgb kRollPaper = ui::roles::paperRoll;
constexpr QRgb kSheetPaper = ui::roles::surface;
// Used around the preview and again as the page view's own background, so the gaps between PDF
// pages blend into the area.
constexpr QRgb kPreviewGround = tk::neutral::n100;
constexpr QRgb kErrorGround = ui::roles::dangerPale;
constexpr QRgb kErrorBorder = ui::roles::tones::danger.border;
constexpr QRgb kErrorInk = ui::roles::tones::danger.onContainer;
// Margin inside the text preview on each side; showText() counts it twice when it works out the
// width of a roll.
constexpr int kTextPadding = 18;

// Splits the formats for the whole dialog: a roll is previewed as text and gets the Thermal
// button, anything else counts as a sheet and may have PDF pages.
bool isThermal(ReceiptFormat format) {
    return format == ReceiptFormat::mm80 || format == ReceiptFormat::mm58;
}

// Ends with "en" when no hook is set, when the hook knows no code and when it throws, so a
// language problem alone can't stop a document from being previewed.
QString interfaceLanguage() {
    try {
        if (const LocaleHook& hook = localeHook()) {
            if (const std::optional<QString> code = hook()) return *code;
        }
    } catch (...) {
    }
    return QStringLiteral("en");
}

// One line of text cut with an ellipsis at the width it is given.
class ElidedLabel : public QWidget {
public:
    explicit ElidedLabel(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // The accessible name keeps the full text even when the painted one is cut. An unchanged text
    // returns early and costs no new layout or repaint.
    void setText(const QString& text) {
        if (text == text_) return;
        text_ = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }
    QSize sizeHint() const override {
        const QFontMetrics m(font());
        return {m.horizontalAdvance(text_), m.height()};
    }
    // A minimum width of 0 lets the row squeeze a long text instead of widening the dialog; the
    // height stays that of one line.
    QSize minimumSizeHint() const override { return {0, QFontMetrics(font()).height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        // Cut while painting, from the current width, so a resize shows more or less of the text
        // and text_ itself stays whole.
        const QString shown = QFontMetrics(font()).elidedText(text_, Qt::ElideRight, width());
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeading, shown);
    }

private:
    QString text_;
};

// The pixmap is made once, for the parent's pixel ratio and layout direction at the time of the
// call, and the label is fixed to the logical size so that a row can't stretch it.
QLabel* iconLabel(std::string_view name, int size, const QColor& color, QWidget* parent) {
    auto* label = new ui::PlainLabel(parent);
    label->setPixmap(
        ui::icon::pixmap(name, size, color, parent->devicePixelRatioF(), parent->layoutDirection()));
    label->setFixedSize(size, size);
    return label;
}

QWidget* divider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // A plain child widget doesn't paint its Window colour unless auto-fill is on; without this
    // the line would not be seen.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(tk::neutral::n200));
    line->setPalette(palette);
    return line;
}

// The style hint and the fixed pitch steer Qt to another typewriter font where Courier New is not
// installed. Columns padded with spaces line up only when all characters are equally wide.
QFont monospace(qreal pixelSize) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(qRound(pixelSize));
    return font;
}

}  // namespace

QString formatShortName(ReceiptFormat format) {
    switch (format) {
        case ReceiptFormat::mm58:
            //% "58 mm"
            return kv::tr("format_58mm");
        case ReceiptFormat::a4:
            return QStringLiteral("A4");
        case ReceiptFormat::a5:
            return QStringLiteral("A5");
        // Leaves the switch for the return below, which therefore also answers for a value outside
        // the enum. With no default label, a compiler that checks switches can still point out a
        // format added later.
        case ReceiptFormat::mm80:
            break;
    }
    //% "80 mm"
    return kv::tr("format_80mm");
}

QString formatLongName(ReceiptFormat format) {
    switch (format) {
        case ReceiptFormat::mm58:
            //% "58mm thermal roll"
            return kv::tr("format_58mm_roll");
        case ReceiptFormat::a4:
            //% "A4 — 210 × 297 mm"
            return kv::tr("format_a4_sheet");
        case ReceiptFormat::a5:
            //% "A5 — 148 × 210 mm"
            return kv::tr("format_a5_sheet");
        case ReceiptFormat::mm80:
            break;
    }
    //% "80mm thermal roll"
    return kv::tr("format_80mm_roll");
}

// selected_ asks content_ for its first format, which works because the header declares content_
// before selected_ and members are initialised in that order. The dialog is complete after this
// but not open.
PrintPreviewDialog::PrintPreviewDialog(QWidget* host, PrintPreviewContent content,
                                       std::shared_ptr<HardwareService> hardware)
    : ui::Dialog(host,
                 [] {
                     Options o;
                     o.width = kWidth;
                     // No padding from the base dialog, so the dividers reach both edges; each bar
                     // sets its own margins instead.
                     o.padding = {};
                     return o;
                 }()),
      content_(std::move(content)),
      hardware_(hardware ? std::move(hardware) : sl().get<HardwareService>()),
      selected_(content_.firstFormat()) {
    setObjectName(QStringLiteral("PrintPreviewDialog"));
    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("printPreviewFrame"));
    auto* column = new QVBoxLayout(frame_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTitleBar());
    column->addWidget(divider(frame_));
    column->addWidget(buildFormatBar());
    column->addWidget(buildPreviewArea(), 1);
    column->addWidget(divider(frame_));
    column->addWidget(buildFooter());
    bodyLayout()->setContentsMargins(0, 0, 0, 0);
    bodyLayout()->addWidget(frame_);
    fitHeight();

    // A QCoro task starts at once and runs up to its first real wait, so refresh() could already
    // be reached from here. That is why the loads come after all the build calls: refresh() uses
    // the widgets without testing them. Dropping the returned task does not cancel the coroutine.
    loadPrinters(this);
    // The build marks its format as building before it first waits, so the refresh() below already
    // shows the spinner for a sheet with pages.
    if (!isThermal(selected_)) startPdf();
    refresh();
}

PrintPreviewDialog::~PrintPreviewDialog() {
    // The page view goes before its document: a document closing under a live view notifies it.
    delete pageView_;
    // Both may still be null when no pages were shown, and deleting null does nothing. Deleting
    // them here also takes them out of pagesPage_, so the later cleanup of child widgets doesn't
    // meet them again.
    delete pageDocument_;
}

PrintPreviewDialog* PrintPreviewDialog::present(QWidget* host, PrintPreviewContent content,
                                                std::shared_ptr<HardwareService> hardware) {
    auto* dialog = new PrintPreviewDialog(host, std::move(content), std::move(hardware));
    dialog->open();
    return dialog;
}

PrintPreviewDialog* PrintPreviewDialog::present(QWidget* host, const PrintableDocument& document) {
    // Declared outside the try block, which covers only the settings and the making of the
    // content. An exception from building the dialog itself is not turned into the notice but
    // reaches the caller.
    PrintPreviewContent content;
    try {
        const ReceiptSettings settings = ReceiptSettingsStorage(sl().get<SecureStore>()).load();
        content = printPreviewContent(document, settings, interfaceLanguage());
    } catch (...) {
        //% "Print error: %1"
        ui::NoticeQueue::post(
            host, {.text = kv::tr("print_error_notice").arg(kv::errorText(std::current_exception())),
                   .ground = QColor::fromRgba(tk::tone::danger),
                   .icon = "error"});
        return nullptr;
    }
    return present(host, std::move(content));
}

QWidget* PrintPreviewDialog::buildTitleBar() {
    auto* bar = new QWidget(frame_);
    bar->setObjectName(QStringLiteral("titleBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(tk::space::xl, tk::space::md, tk::space::md, tk::space::md);
    row->setSpacing(tk::space::md);
    row->addWidget(iconLabel("print", 24, ui::currentScheme().primary, bar));
    auto* title = new ElidedLabel(bar);
    title->setObjectName(QStringLiteral("previewTitle"));
    title->setFont(tk::font(font(), tk::type::titleSmall));
    //% "Print Preview — %1"
    title->setText(kv::tr("print_preview_title").arg(content_.title));
    // The stretch gives the title the spare width and pushes the printer count and the close
    // button to the far end.
    row->addWidget(title, 1);
    // The spinner and the printer count share one place in the row: refresh() shows the spinner
    // while the printers load and the count afterwards.
    printersSpinner_ = new ui::Spinner(16, {}, 2, bar);
    row->addWidget(printersSpinner_);
    printersLabel_ = new ui::PlainLabel(bar);
    printersLabel_->setObjectName(QStringLiteral("printerCount"));
    printersLabel_->setFont(tk::font(font(), tk::type::caption));
    ui::setInk(printersLabel_, QColor::fromRgba(tk::neutral::n500));
    row->addWidget(printersLabel_);
    close_ = new ui::Button(ui::Button::Variant::Icon, {}, "close", bar);
    close_->setObjectName(QStringLiteral("closeButton"));
    // The button has only an icon, so a screen reader needs this name to announce it.
    close_->setAccessibleName(kv::tr("close"));
    close_->setControlHeight(36);
    connect(close_, &QAbstractButton::clicked, this, &ui::Dialog::reject);
    row->addWidget(close_);
    return bar;
}

QWidget* PrintPreviewDialog::buildFormatBar() {
    formatBar_ = new QWidget(frame_);
    formatBar_->setObjectName(QStringLiteral("formatBar"));
    auto* row = new QHBoxLayout(formatBar_);
    row->setContentsMargins(tk::space::xl, tk::space::sm, tk::space::xl, tk::space::sm);
    row->setSpacing(tk::space::sm);
    //% "Format:"
    auto* label = new ui::PlainLabel(kv::tr("print_format_label"), formatBar_);
    label->setFont(tk::font(font(), tk::type::label));
    row->addWidget(label);
    chips_ = new QButtonGroup(this);
    chips_->setExclusive(true);
    for (const auto& [format, text] : content_.contentByFormat) {
        auto* chip = new ui::Chip(formatShortName(format), isThermal(format) ? "receipt_long" : "description",
                                  formatBar_);
        chip->setCheckable(true);
        chip->setProperty("format", receiptFormatName(format));
        // The enum value doubles as the button's id, which lets formatChip() find a chip and
        // refresh() compare it with selected_. Qt reads an id of -1 as a request to choose one
        // itself, so no format may have that value.
        chips_->addButton(chip, static_cast<int>(format));
        // clicked is not emitted by setChecked(), so refresh() can tick chips without calling
        // selectFormat() again. The format is copied into the lambda because the loop variable is
        // gone by the time of a click.
        connect(chip, &QAbstractButton::clicked, this, [this, f = format] { selectFormat(f); });
        row->addWidget(chip);
    }
    row->addStretch(1);
    longName_ = new ui::PlainLabel(formatBar_);
    longName_->setObjectName(QStringLiteral("formatLongName"));
    longName_->setFont(tk::font(font(), tk::type::caption));
    ui::setInk(longName_, QColor::fromRgba(tk::neutral::n500));
    row->addWidget(longName_);
    // The bar and its chips are made even for a single format and then just hidden, so the code
    // that walks the chips needs no special case. With only A4 it is hidden; with A4 and 80 mm it
    // shows.
    formatBar_->setVisible(content_.contentByFormat.size() > 1);
    return formatBar_;
}

QWidget* PrintPreviewDialog::buildPreviewArea() {
    auto* area = new QWidget(frame_);
    area->setObjectName(QStringLiteral("previewArea"));
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(kPreviewGround));
    area->setPalette(palette);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(tk::space::lg, tk::space::lg, tk::space::lg, tk::space::lg);
    // Holds one page for each value of Preview, and refresh() chooses between them. The last one
    // starts empty, because showPages() makes its view only when there are pages to show.
    previewStack_ = new QStackedWidget(area);
    layout->addWidget(previewStack_);

    textPage_ = new QWidget(previewStack_);
    auto* textRow = new QHBoxLayout(textPage_);
    textRow->setContentsMargins(0, 0, 0, 0);
    textView_ = new QTextEdit(textPage_);
    textView_->setObjectName(QStringLiteral("previewText"));
    textView_->setReadOnly(true);
    textView_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Wrapping would break the columns; a line wider than the view scrolls sideways instead.
    textView_->setLineWrapMode(QTextEdit::NoWrap);
    textView_->setFrameShape(QFrame::NoFrame);
    textView_->document()->setDocumentMargin(kTextPadding);
    // The text is laid out in columns from the left, as the printer prints it, whatever the
    // interface's direction; Arabic runs within a line still read right to left.
    textView_->setLayoutDirection(Qt::LeftToRight);
    // The document has a text direction of its own besides the widget's. Left automatic, a line
    // that begins with Arabic would be laid out from the right. The getter returns a copy, so the
    // change counts only once it is set back below.
    QTextOption option = textView_->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    textView_->document()->setDefaultTextOption(option);
    // Equal stretches on both sides centre a roll, whose width showText() has fixed.
    textRow->addStretch(1);
    textRow->addWidget(textView_);
    textRow->addStretch(1);
    previewStack_->addWidget(textPage_);

    loadingPage_ = new QWidget(previewStack_);
    auto* loadingColumn = new QVBoxLayout(loadingPage_);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new ui::Spinner(36, {}, 3, loadingPage_), 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    previewStack_->addWidget(loadingPage_);

    errorPage_ = new QWidget(previewStack_);
    auto* errorColumn = new QVBoxLayout(errorPage_);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    errorView_ = new QTextEdit(errorPage_);
    errorView_->setObjectName(QStringLiteral("pdfError"));
    errorView_->setReadOnly(true);
    // Read-only but still selectable, so the message of a failed build can be copied.
    errorView_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    errorView_->setFont(monospace(12));
    errorView_->document()->setDocumentMargin(tk::space::lg);
    ui::setTextBoxLook(errorView_, QColor::fromRgba(kErrorGround), QColor::fromRgba(kErrorInk),
                       QColor::fromRgba(kErrorBorder), 8);
    errorColumn->addWidget(errorView_);
    previewStack_->addWidget(errorPage_);

    pagesPage_ = new QWidget(previewStack_);
    auto* pagesColumn = new QVBoxLayout(pagesPage_);
    pagesColumn->setContentsMargins(0, 0, 0, 0);
    previewStack_->addWidget(pagesPage_);
    return area;
}

QWidget* PrintPreviewDialog::buildFooter() {
    auto* bar = new QWidget(frame_);
    bar->setObjectName(QStringLiteral("footer"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(tk::space::xl, tk::space::md, tk::space::xl, tk::space::md);
    row->setSpacing(tk::space::sm);
    row->addWidget(iconLabel("info_outline", 18, QColor::fromRgba(tk::neutral::n500), bar));
    //% "Choose how to print or download"
    auto* hint = new ui::PlainLabel(kv::tr("print_preview_hint"), bar);
    hint->setFont(tk::font(font(), tk::type::caption));
    ui::setInk(hint, QColor::fromRgba(tk::neutral::n500));
    row->addWidget(hint);
    row->addStretch(1);
    cancel_ = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"), {}, bar);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel_, &QAbstractButton::clicked, this, &ui::Dialog::reject);
    //% "Download PDF"
    download_ = new ui::Button(ui::Button::Variant::Outlined, kv::tr("download_pdf"), "download", bar);
    download_->setObjectName(QStringLiteral("downloadButton"));
    connect(download_, &QAbstractButton::clicked, this, &PrintPreviewDialog::downloadPdf);
    //% "Thermal"
    thermal_ = new ui::Button(ui::Button::Variant::Tonal, kv::tr("print_thermal"), "receipt_long", bar);
    thermal_->setObjectName(QStringLiteral("thermalButton"));
    connect(thermal_, &QAbstractButton::clicked, this, &PrintPreviewDialog::printThermal);
    print_ = new ui::Button(ui::Button::Variant::Filled, kv::tr("print_label"), "print", bar);
    print_->setObjectName(QStringLiteral("printButton"));
    connect(print_, &QAbstractButton::clicked, this, &PrintPreviewDialog::print);
    // All four buttons are in the row, but refresh() shows Download only for a sheet with pages
    // and Thermal only for a roll, so those two are not seen together.
    for (auto* button : {cancel_, download_, thermal_, print_}) row->addWidget(button);
    return bar;
}

// ---- State ----

std::optional<QString> PrintPreviewDialog::pdfError(ReceiptFormat format) const {
    // A missing entry means no failure is known. loadPdf() removes the entry when it starts a
    // build, so an old message doesn't outlive a new attempt.
    const auto it = pdfErrors_.find(format);
    if (it == pdfErrors_.end()) return std::nullopt;
    return *it;
}

// The order of the tests decides. A roll, or content without a builder, is text; finished bytes
// come next; an error counts only while no build is running; what remains is loading. The cache is
// tested by key, so even an empty result counts as built.
PrintPreviewDialog::Preview PrintPreviewDialog::preview() const {
    if (isThermal(selected_) || !content_.pdfBuilder) return Preview::Text;
    if (pdfCache_.contains(selected_)) return Preview::Pages;
    if (!pdfBuilding_.contains(selected_) && pdfErrors_.contains(selected_)) return Preview::Error;
    return Preview::Loading;
}

// Read back from the widget, so it is the text as the last refresh() left it.
QString PrintPreviewDialog::errorText() const {
    return preview() == Preview::Error ? errorView_->toPlainText() : QString();
}

QString PrintPreviewDialog::titleText() const {
    // Found by the object name that buildTitleBar() sets, so the name must be the same in both
    // places. The cast is needed because ElidedLabel has no Q_OBJECT macro and findChild() can't
    // search for it by type.
    return static_cast<ElidedLabel*>(frame_->findChild<QWidget*>(QStringLiteral("previewTitle")))->text();
}

QString PrintPreviewDialog::printerCountText() const {
    // The hidden label already holds a count of 0 while the printers load, so the flag is tested
    // first to keep that 0 from being reported as a result.
    return loadingPrinters_ ? QString() : printersLabel_->text();
}

QAbstractButton* PrintPreviewDialog::formatChip(ReceiptFormat format) const {
    // Gives null for a format the document is not offered in, since no chip was made for it.
    return chips_->button(static_cast<int>(format));
}
QAbstractButton* PrintPreviewDialog::closeButton() const {
    return close_;
}
QAbstractButton* PrintPreviewDialog::cancelButton() const {
    return cancel_;
}
QAbstractButton* PrintPreviewDialog::downloadButton() const {
    return download_;
}
QAbstractButton* PrintPreviewDialog::thermalButton() const {
    return thermal_;
}
QAbstractButton* PrintPreviewDialog::printButton() const {
    return print_;
}
bool PrintPreviewDialog::hasFormatBar() const {
    // Tests isHidden() rather than isVisible(), because a child of a dialog that is not open yet
    // is never visible, even when it was not hidden itself.
    return !formatBar_->isHidden();
}

// Sets everything visible from the fields, so it can be called after any change and as often as
// needed. The text, error and page views are rebuilt only when their content differs, which keeps
// the scroll position and the selection when only a button changed.
void PrintPreviewDialog::refresh() {
    printersSpinner_->setVisible(loadingPrinters_);
    printersLabel_->setVisible(!loadingPrinters_);
    //% "%n printer(s)"
    printersLabel_->setText(kv::tr("printer_count", printers_.size()));
    close_->setEnabled(!printing_);

    for (QAbstractButton* chip : chips_->buttons()) {
        // An exclusive group refuses to untick its ticked chip, so passing false there does
        // nothing; ticking the selected chip is what clears the former one. Going from 80 mm to
        // A4, the 80 mm chip goes out when A4 is set.
        chip->setChecked(chips_->id(chip) == static_cast<int>(selected_));
        chip->setEnabled(!printing_);
    }
    longName_->setText(formatLongName(selected_));

    switch (preview()) {
        case Preview::Text:
            showText();
            previewStack_->setCurrentWidget(textPage_);
            break;
        case Preview::Loading:
            previewStack_->setCurrentWidget(loadingPage_);
            break;
        case Preview::Error: {
            //% "PDF build error:"
            const QString text =
                kv::tr("pdf_build_error") + QStringLiteral("\n\n") + pdfErrors_.value(selected_);
            if (errorView_->toPlainText() != text) errorView_->setPlainText(text);
            previewStack_->setCurrentWidget(errorPage_);
            break;
        }
        case Preview::Pages:
            showPages();
            previewStack_->setCurrentWidget(pagesPage_);
            break;
    }

    const bool paperWithPages = !isThermal(selected_) && static_cast<bool>(content_.pdfBuilder);
    cancel_->setEnabled(!printing_ && !downloading_);
    download_->setVisible(paperWithPages);
    // Downloading writes the cached bytes, so the button waits until the build of the selected
    // format has ended and left a result. After a failed build it stays disabled.
    download_->setEnabled(!downloading_ && !pdfBuilding_.contains(selected_) &&
                          pdfCache_.contains(selected_));
    download_->setBusy(downloading_);
    thermal_->setVisible(isThermal(selected_));
    thermal_->setEnabled(!printing_);
    // Print and Thermal share one flag, so starting either disables both and marks both as busy.
    thermal_->setBusy(printing_);
    print_->setEnabled(!printing_ && !downloading_);
    print_->setBusy(printing_);
}

void PrintPreviewDialog::showText() {
    const QString text = currentText();
    // Compares the format as well as the text, because two formats can have the same text and
    // still need another font, paper colour and width.
    if (textFormatShown_ == selected_ && textShown_ == text) return;
    textFormatShown_ = selected_;
    textShown_ = text;
    const bool roll = isThermal(selected_);
    QFont font = monospace(roll ? 11 : 12);
    if (!roll) font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    textView_->document()->setDefaultFont(font);
    textView_->setPlainText(text);
    QTextCursor cursor(textView_->document());
    // Line height belongs to the text blocks that setPlainText() has just made, so it is merged
    // after the text is in, over a selection of the whole document.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(145, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(spacing);

    const QColor paper = QColor::fromRgba(roll ? kRollPaper : kSheetPaper);
    ui::setTextBoxLook(textView_, paper, QColor::fromRgba(ui::roles::paperInk),
                       QColor::fromRgba(tk::neutral::n200), 6);
    // A roll is as wide as its longest line; a sheet takes the whole width.
    if (roll) {
        const QFontMetricsF metrics(font);
        qreal widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // Rounded up, so a fraction of a pixel can't push the longest line out of view. With a
        // widest line of 211.3 pixels the width is 212 + 36 + 2 + 14 = 264.
        textView_->setFixedWidth(qCeil(widest) + 2 * kTextPadding + 2 + 14);
    } else {
        // setFixedWidth() sets both the minimum and the maximum, so both are undone here;
        // otherwise a sheet shown after a roll would keep the roll's width.
        textView_->setMinimumWidth(0);
        textView_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void PrintPreviewDialog::showPages() {
    // The bytes of a format don't change once cached, so the same format means the same pages and
    // the view can stay with its scroll position.
    if (pagesShown_ == selected_ && pageView_) return;
    // A new page view for each format shown; the view goes before its document.
    delete pageView_;
    delete pageDocument_;
    pageView_ = new QPdfView(pagesPage_);
    pageView_->setObjectName(QStringLiteral("pageView"));
    pageDocument_ = new QPdfDocument(pagesPage_);
    // The PDF document reads from this device, so the buffer has to live as long as the document
    // does; as its child it is freed with it. The data is set before opening because an open
    // QBuffer ignores setData().
    auto* buffer = new QBuffer(pageDocument_);
    buffer->setData(pdfCache_.value(selected_));
    buffer->open(QIODevice::ReadOnly);
    pageDocument_->load(buffer);
    pageView_->setDocument(pageDocument_);
    pageView_->setPageMode(QPdfView::PageMode::MultiPage);
    pageView_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    pageView_->setPageSpacing(tk::space::md);
    pageView_->setDocumentMargins(QMargins(tk::space::sm, tk::space::sm, tk::space::sm, tk::space::sm));
    pageView_->setFrameShape(QFrame::NoFrame);
    QPalette palette = pageView_->palette();
    // QPdfView paints the space around its pages in the palette's Dark colour, not in Window.
    palette.setColor(QPalette::Dark, QColor::fromRgba(kPreviewGround));
    pageView_->setPalette(palette);
    pagesPage_->layout()->addWidget(pageView_);
    pagesShown_ = selected_;
}

void PrintPreviewDialog::fitHeight() {
    const QWidget* window = parentWidget();
    if (!window) return;
    // Follows the height of the parent window but never goes below 240. A window of 800 gives 736;
    // one of 290 would give 226 and gets 240.
    frame_->setFixedHeight(std::max(240, window->height() - kScreenMargin));
}

void PrintPreviewDialog::resizeEvent(QResizeEvent* event) {
    // A new fixed height can bring another resize event. This settles, because the result depends
    // only on the parent's height and setting the same height again changes nothing.
    fitHeight();
    ui::Dialog::resizeEvent(event);
}

void PrintPreviewDialog::notify(const QString& text, bool success) {
    ui::NoticeQueue::post(this, {.text = text,
                                 .ground = QColor::fromRgba(success ? tk::tone::success : tk::tone::danger),
                                 .icon = success ? "check_circle" : "error"});
}

// ---- Actions ----

void PrintPreviewDialog::selectFormat(ReceiptFormat format) {
    // The chips are disabled while printing, but this method can also be called directly, so it
    // refuses for itself.
    if (printing_) return;
    // Set before startPdf(), which builds whatever is selected. A format already built or being
    // built is not started again, while one whose build failed gets a new attempt each time it is
    // chosen.
    selected_ = format;
    if (!isThermal(format)) startPdf();
    refresh();
}

void PrintPreviewDialog::startPdf() {
    loadPdf(this, selected_);
}

// Static, with the dialog passed as a QPointer that is kept in the coroutine's frame: it turns
// null when the dialog is destroyed, where a plain this would dangle. The other coroutines here
// follow the same pattern.
QCoro::Task<> PrintPreviewDialog::loadPrinters(QPointer<PrintPreviewDialog> self) {
    // A share of its own keeps the service alive until the wait ends, even if the dialog is gone
    // by then.
    std::shared_ptr<HardwareService> hardware = self->hardware_;
    std::vector<HardwareDevice> printers;
    try {
        printers = co_await hardware->getInstalledPrinters();
    } catch (...) {
        printers.clear();  // the count reads 0
    }
    // The pointer covers a dialog that was deleted, isFinished() one that has ended but still
    // exists.
    if (!self || self->isFinished()) co_return;
    self->printers_ = std::move(printers);
    self->loadingPrinters_ = false;
    self->refresh();
}

QCoro::Task<> PrintPreviewDialog::loadPdf(QPointer<PrintPreviewDialog> self, ReceiptFormat format) {
    const PrintPreviewContent::PdfJob job = self->content_.pdfBuilder;
    if (!job || self->pdfCache_.contains(format) || self->pdfBuilding_.contains(format)) co_return;
    // Marked before the first wait, so a second call for this format stops at the test above and
    // preview() answers Loading at once.
    self->pdfBuilding_.insert(format);
    self->pdfErrors_.remove(format);
    ++self->pdfBuildsStarted_;
    // Copied now because a failure is reported before the dialog is tested again: it reaches the
    // log even when the dialog closed during the build.
    const QString document = self->content_.title;
    // Let the dialog show its spinner before the pages are drawn.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self || self->isFinished()) co_return;

    QByteArray bytes;
    std::exception_ptr failure;
    try {
        bytes = co_await job(format);
    } catch (...) {
        // Kept and dealt with after the block, so success and failure pass through the same test
        // and cleanup.
        failure = std::current_exception();
    }
    // The details of a failure go to the log; the screen gets its message.
    const QString message = failure ? pdf::reportPdfFailure(failure, document) : QString();
    if (!self || self->isFinished()) co_return;
    // Taken out for both outcomes. If it stayed, a failed format would show the spinner for good
    // and could not be built again.
    self->pdfBuilding_.erase(format);
    if (failure) {
        self->pdfErrors_.insert(format, message);
    } else {
        self->pdfCache_.insert(format, bytes);
    }
    // Draws the format selected now, which may be another one. If A4 ends while A5 is shown, its
    // bytes wait in the cache until A4 is chosen.
    self->refresh();
}

void PrintPreviewDialog::print() {
    if (printing_ || downloading_) return;
    runPrint(this);
}

void PrintPreviewDialog::printThermal() {
    if (printing_) return;
    runThermal(this);
}

QCoro::Task<> PrintPreviewDialog::runPrint(QPointer<PrintPreviewDialog> self) {
    // Runs before the first wait, so the flag is set by the time print() returns and a second
    // click is turned away.
    self->printing_ = true;
    self->refresh();
    std::shared_ptr<HardwareService> hardware = self->hardware_;
    // Taken before the wait, so what is printed is the format that was selected when printing
    // began.
    const QString text = self->currentText();
    const bool sheet = !isThermal(self->selected_);
    std::exception_ptr failure;
    try {
        // A sheet's text goes to the document printer, else to the system's default printer (an
        // empty id), never to the receipt roll; a roll's text names no printer.
        std::optional<QString> printer;
        if (sheet) {
            const std::optional<QString> documentPrinter = hardware->getDocumentPrinterId();
            // A stored id that is empty counts as no id. Both give an empty string, which is not
            // the same argument as the missing value sent for a roll.
            printer = documentPrinter && !documentPrinter->isEmpty() ? *documentPrinter : QString();
        }
        co_await hardware->printReceipt(text, printer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || self->isFinished()) co_return;
    // Cleared for both outcomes. After a failure the dialog stays open with its buttons enabled
    // again, so the user can retry or pick another format.
    self->printing_ = false;
    if (failure) {
        //% "Print failed: %1"
        self->notify(kv::tr("print_failed_notice").arg(kv::errorText(failure)), false);
        self->refresh();
        co_return;
    }
    //% "Printed successfully"
    self->notify(kv::tr("printed_notice"), true);
    self->refresh();
    self->accept();
}

QCoro::Task<> PrintPreviewDialog::runThermal(QPointer<PrintPreviewDialog> self) {
    self->printing_ = true;
    self->refresh();
    std::shared_ptr<HardwareService> hardware = self->hardware_;
    // Copied so that the job outlives the dialog. A missing job is thrown inside the try block and
    // so ends in the same failure notice as a job or a printer that fails.
    const PrintPreviewContent::ThermalJob job = self->content_.onThermal;
    std::exception_ptr failure;
    try {
        //% "This document has no thermal print"
        if (!job) throw Exception(kv::tr("thermal_print_missing"));
        // The bytes are complete before any are sent, so a job that fails while making them leaves
        // the printer untouched. The dialog is not tested between the two waits: closing it then
        // does not stop the receipt.
        const QByteArray bytes = co_await job();
        co_await hardware->printEscPosReceipt(bytes);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || self->isFinished()) co_return;
    self->printing_ = false;
    if (failure) {
        //% "Thermal print failed: %1"
        self->notify(kv::tr("thermal_print_failed_notice").arg(kv::errorText(failure)), false);
        self->refresh();
        co_return;
    }
    //% "Printed to thermal printer"
    self->notify(kv::tr("printed_thermal_notice"), true);
    self->refresh();
    self->accept();
}

void PrintPreviewDialog::downloadPdf() {
    // Saves only what is already built and starts no build of its own, so a call for a roll or an
    // unfinished sheet does nothing.
    if (downloading_ || !pdfCache_.contains(selected_)) return;
    downloading_ = true;
    refresh();
    const QString name =
        content_.downloadName.isEmpty() ? QStringLiteral("document.pdf") : content_.downloadName;
    try {
        const QString path = pdf::savePdfFile(pdf::pdfDownloadFolder(), name, pdfCache_.value(selected_));
        //% "Saved: %1"
        notify(kv::tr("pdf_saved_notice").arg(path), true);
    } catch (...) {
        //% "Download failed: %1"
        notify(kv::tr("download_failed_notice").arg(kv::errorText(std::current_exception())), false);
    }
    // Reached after success and failure alike, because the handler lets nothing through. Unlike
    // printing, a download leaves the dialog open in both cases.
    downloading_ = false;
    refresh();
}

}  // namespace kv
