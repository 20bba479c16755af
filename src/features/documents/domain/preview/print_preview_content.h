#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <qcoro/qcorotask.h>

#include "features/device/hardware/receipt_format.h"
#include "features/documents/data/receipt_settings.h"
#include "features/documents/domain/pdf/document_pdfs.h"
#include "features/purchases/domain/entities/purchase_order.h"
#include "features/records/order.h"
#include "features/records/shift.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/entities/quote.h"

namespace kv {

// What the print preview shows and does for one document: its title, its text in each format it is
// offered in (in the order they are offered), how to build its ESC/POS job and, for documents that
// have pages, its PDF for a paper format. The jobs run when the preview asks for them; a failure is
// thrown from the task.
struct PrintPreviewContent {
    using ThermalJob = std::function<QCoro::Task<QByteArray>()>;
    using PdfJob = std::function<QCoro::Task<QByteArray>(ReceiptFormat)>;

    QString title;
    std::vector<std::pair<ReceiptFormat, QString>> contentByFormat;
    ThermalJob onThermal;
    PdfJob pdfBuilder;                           // empty: the document has no pages
    std::optional<ReceiptFormat> initialFormat;  // none: the first format offered
    QString downloadName;                        // the file name a downloaded PDF is saved under

    // A document offered as one text only, shown as an 80 mm roll.
    static PrintPreviewContent forText(QString title, QString text, ThermalJob onThermal);

    // The text of `format`, else the first text (empty when there is none).
    QString textFor(ReceiptFormat format) const;
    // The format shown first: `initialFormat`, else the first format offered, else mm80.
    ReceiptFormat firstFormat() const;
};

// The documents the print preview prints, each with what it needs besides the receipt settings.
struct InvoicePrint {
    Invoice invoice;
};
struct QuotePrint {
    Quote quote;
};
struct PurchaseOrderPrint {
    PurchaseOrder purchaseOrder;
};
struct ShiftReportPrint {
    Shift shift;
    // The shift report offers its 80 mm, A4 and A5 forms with pages; the list of shifts prints the
    // text of the settings' format alone, without pages.
    bool withPages = true;
    bool includeDetails = false;
    std::vector<Order> orders;
    std::vector<std::vector<OrderItem>> orderItems;
    std::vector<ShiftCashMovement> cashTransactions;
};
using PrintableDocument = std::variant<InvoicePrint, QuotePrint, PurchaseOrderPrint, ShiftReportPrint>;

// The preview content of a document, made with the receipt settings as just loaded and the language
// of the interface at the time of printing ("en", "fr" or "ar"), which also words the title. `now`
// (the current time when not given) is what the PDF pages print in their footer. The texts are
// built here; the ESC/POS job and the PDF when the preview asks for them (a failure then is the
// job's). Invoices and quotes open on A4, a purchase order on the settings' format, the shift report
// on the settings' format when it is a paper one, else on 80 mm; every thermal job has the paper
// width of the settings' format.
PrintPreviewContent printPreviewContent(const PrintableDocument& document, const ReceiptSettings& settings,
                                        const QString& languageCode, const QDateTime& now = {});

}  // namespace kv
