#pragma once

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/ui/dialog.h"
#include "features/device/hardware/hardware_device.h"
#include "features/device/hardware/receipt_format.h"
#include "features/documents/domain/preview/print_preview_content.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPdfDocument;
class QPdfView;
class QStackedWidget;
class QTextEdit;
class QWidget;

namespace kv {

class HardwareService;
namespace ui {
class Button;
class Chip;
class Spinner;
}  // namespace ui

// The one place invoices, quotes, purchase orders and shift reports are printed from. It shows the
// document in one of the formats it is offered in (chips switch between them when there are
// several): a thermal format, or a paper format without pages, as its fixed-width text; a paper
// format with pages as the PDF's pages. Print sends the text of the format shown (a sheet's text to
// the document printer, else the system's default printer — never the receipt roll; a roll's text as
// the printer service prints text that names no printer); Thermal sends the ESC/POS job to the
// receipt printer; Download PDF saves the pages of the paper format shown in the Downloads folder
// (else Documents) under the document's kind and number, never over an existing file.
//
// Each PDF is built once, when its format is first shown, and kept until the dialog closes; a build
// is stored under the format it was started for. A failed build shows its message (the details go
// to the log). Successes and failures of the actions are floating notices; Print and Thermal close
// the dialog when they succeed. Work that ends after the dialog closed changes nothing.
class PrintPreviewDialog : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 780;
    static constexpr int kScreenMargin = 64;  // the dialog is at most the window's height minus this

    // The dialog over `host`'s window, not yet open. The printer service is the service locator's
    // unless one is given.
    PrintPreviewDialog(QWidget* host, PrintPreviewContent content,
                       std::shared_ptr<HardwareService> hardware = nullptr);
    ~PrintPreviewDialog() override;

    // Makes and opens the dialog.
    static PrintPreviewDialog* present(QWidget* host, PrintPreviewContent content,
                                       std::shared_ptr<HardwareService> hardware = nullptr);
    // Loads the receipt settings afresh, makes the document's content in the interface's language
    // and opens the dialog. When that fails, a red notice "Print error: " and the error's message
    // shows instead, and nothing opens (nullptr).
    static PrintPreviewDialog* present(QWidget* host, const PrintableDocument& document);

    const PrintPreviewContent& content() const { return content_; }
    ReceiptFormat selectedFormat() const { return selected_; }
    bool isPrinting() const { return printing_; }
    bool isDownloading() const { return downloading_; }
    bool isLoadingPrinters() const { return loadingPrinters_; }
    int printerCount() const { return static_cast<int>(printers_.size()); }
    // Whether the PDF of `format` is being built / has been built.
    bool isBuildingPdf(ReceiptFormat format) const { return pdfBuilding_.contains(format); }
    bool hasPdf(ReceiptFormat format) const { return pdfCache_.contains(format); }
    QByteArray pdf(ReceiptFormat format) const { return pdfCache_.value(format); }
    // The message of the failed build of `format`, if its last build failed.
    std::optional<QString> pdfError(ReceiptFormat format) const;
    // How many PDF builds were started, for every format together.
    int pdfBuildsStarted() const { return pdfBuildsStarted_; }

    // The text of the format shown (what Print sends).
    QString currentText() const { return content_.textFor(selected_); }
    // What the preview area shows now.
    enum class Preview { Text, Loading, Error, Pages };
    Preview preview() const;
    // The text preview's widget, the error's text and the page view (null while none is shown).
    QTextEdit* textView() const { return textView_; }
    QString errorText() const;
    QPdfView* pageView() const { return pageView_; }
    QString titleText() const;
    QString printerCountText() const;

    QAbstractButton* formatChip(ReceiptFormat format) const;
    QAbstractButton* closeButton() const;
    QAbstractButton* cancelButton() const;
    QAbstractButton* downloadButton() const;
    QAbstractButton* thermalButton() const;
    QAbstractButton* printButton() const;
    bool hasFormatBar() const;

    // Runs the actions as their buttons do.
    void selectFormat(ReceiptFormat format);
    void print();
    void printThermal();
    void downloadPdf();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static QCoro::Task<> loadPrinters(QPointer<PrintPreviewDialog> self);
    static QCoro::Task<> loadPdf(QPointer<PrintPreviewDialog> self, ReceiptFormat format);
    static QCoro::Task<> runPrint(QPointer<PrintPreviewDialog> self);
    static QCoro::Task<> runThermal(QPointer<PrintPreviewDialog> self);

    QWidget* buildTitleBar();
    QWidget* buildFormatBar();
    QWidget* buildPreviewArea();
    QWidget* buildFooter();
    void startPdf();
    void notify(const QString& text, bool success);
    void fitHeight();
    void refresh();
    void showText();
    void showPages();

    PrintPreviewContent content_;
    std::shared_ptr<HardwareService> hardware_;
    bool printing_ = false;
    bool downloading_ = false;
    std::vector<HardwareDevice> printers_;
    bool loadingPrinters_ = true;
    ReceiptFormat selected_;
    QMap<ReceiptFormat, QByteArray> pdfCache_;
    std::set<ReceiptFormat> pdfBuilding_;
    QMap<ReceiptFormat, QString> pdfErrors_;
    int pdfBuildsStarted_ = 0;

    QWidget* frame_ = nullptr;
    QLabel* title_ = nullptr;
    ui::Spinner* printersSpinner_ = nullptr;
    QLabel* printersLabel_ = nullptr;
    ui::Button* close_ = nullptr;
    QWidget* formatBar_ = nullptr;
    QButtonGroup* chips_ = nullptr;
    QLabel* longName_ = nullptr;
    QStackedWidget* previewStack_ = nullptr;
    QWidget* textPage_ = nullptr;
    QTextEdit* textView_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* errorPage_ = nullptr;
    QTextEdit* errorView_ = nullptr;
    QWidget* pagesPage_ = nullptr;
    QPdfView* pageView_ = nullptr;
    QPdfDocument* pageDocument_ = nullptr;
    std::optional<ReceiptFormat> pagesShown_;  // the format whose pages the page view holds
    QString textShown_;
    std::optional<ReceiptFormat> textFormatShown_;
    ui::Button* cancel_ = nullptr;
    ui::Button* download_ = nullptr;
    ui::Button* thermal_ = nullptr;
    ui::Button* print_ = nullptr;
};

// The short and long names of a format on the preview's chips: "80 mm" / "80mm thermal roll", …
QString formatShortName(ReceiptFormat format);
QString formatLongName(ReceiptFormat format);

}  // namespace kv
