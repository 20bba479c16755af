// Screenshots of the print preview in English and Arabic at 1366x768: an invoice on A4 (its pages)
// and on 80 mm (its text), a purchase order on A5, a shift report on 80 mm, and a PDF build that
// failed.
//   QT_QPA_PLATFORM=offscreen build/bin/print_preview_shots OUT_DIR
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>

#include "core/errors/exceptions.h"
#include "core/i18n/locale_hook.h"
#include "fake_hardware_service.h"
#include "features/documents/domain/text/document_fixtures.h"
#include "features/documents/presentation/print_preview_dialog.h"

using namespace kv;

namespace {

// Opens the print preview over a blank window for each sample document and saves that window as a
// PNG, going through the whole set once per language. main makes the output folder and calls shoot
// for en, fr and ar; shoot sets the application-wide locale and layout direction before it builds
// any content. The printers are fakes and the print time is fixed. One settle of 40 rounds of 25
// ms gives the dialog about a second.
void settle(int rounds = 40) {
    for (int i = 0; i < rounds; ++i) QTest::qWait(25);
}

// The co_return is never reached, but it makes this a coroutine: the exception is kept in the task
// and thrown where the task is awaited, not at the call itself.
QCoro::Task<QByteArray> failingPdf(ReceiptFormat) {
    throw Exception(QStringLiteral("The font NotoSansArabic-Regular.ttf cannot be read"));
    co_return QByteArray();
}

struct Shot {
    QString name;
    PrintableDocument document;
    std::optional<ReceiptFormat> format;  // a chip pressed after opening
    bool failing = false;
};

void shoot(const QString& dir, const QString& language) {
    // The hook stays installed after this call returns, so it holds its own copy of the language.
    localeHook() = [language] { return std::optional<QString>(language); };
    QGuiApplication::setLayoutDirection(language == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
    const bool ar = language == "ar";

    Invoice invoice = test::sampleInvoice();
    PurchaseOrder order = test::samplePurchaseOrder();
    Shift shift = test::sampleShift();
    if (ar) {
        invoice.customerName = QString::fromUtf8("مؤسسة الأطلس");
        invoice.items[0].productName = QString::fromUtf8("زيت الزيتون 1 لتر");
        order.supplierName = QString::fromUtf8("مطاحن فاس");
    }
    ReceiptSettings settings;
    settings.merchantName = ar ? QString::fromUtf8("بقالة الأطلس") : QStringLiteral("Atlas Grocery");
    settings.merchantAddress = QStringLiteral("12 Rue de Fès, Rabat");
    settings.showLogo = false;

    const std::vector<Shot> shots = {
        {"invoice_a4", InvoicePrint{invoice}, std::nullopt},
        {"invoice_80mm", InvoicePrint{invoice}, ReceiptFormat::mm80},
        {"po_a5", PurchaseOrderPrint{order}, ReceiptFormat::a5},
        {"shift_80mm", ShiftReportPrint{.shift = shift}, ReceiptFormat::mm80},
        {"invoice_a4_error", InvoicePrint{invoice}, std::nullopt, true},
    };
    for (const Shot& shot : shots) {
        // Each case gets a window of its own, destroyed at the end of the pass.
        QWidget window;
        window.setGeometry(0, 0, 1366, 768);
        window.setLayoutDirection(QGuiApplication::layoutDirection());
        window.show();
        auto hardware = std::make_shared<test::FakeHardwareService>();
        hardware->printers = {{.id = "Office", .name = "Office"}, {.id = "Receipt", .name = "Receipt"}};
        PrintPreviewContent content =
            printPreviewContent(shot.document, settings, language, test::at(2026, 4, 2, 10, 30));
        // The builder has to be swapped before the content is moved into the dialog.
        if (shot.failing) content.pdfBuilder = failingPdf;
        auto* dialog = PrintPreviewDialog::present(&window, std::move(content), hardware);
        settle();
        // Without a format the dialog stays on the one it opens with; a chosen one needs a second
        // settle to be drawn before the shot.
        if (shot.format) {
            dialog->selectFormat(*shot.format);
            settle();
        }
        window.grab().save(dir + QStringLiteral("/preview_%1_%2.png").arg(shot.name, language));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("preview_shots");
    QDir().mkpath(dir);
    shoot(dir, QStringLiteral("en"));
    shoot(dir, QStringLiteral("fr"));
    shoot(dir, QStringLiteral("ar"));
    return 0;
}
