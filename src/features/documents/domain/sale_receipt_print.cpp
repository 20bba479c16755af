#include "features/documents/domain/sale_receipt_print.h"

#include <QLoggingCategory>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <utility>

#include "core/errors/error_helpers.h"
#include "features/device/hardware/hardware_service.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "features/documents/domain/text/document_texts.h"

namespace kv {

namespace {

Q_LOGGING_CATEGORY(lcSaleReceipt, "kortiva.documents.receipt")

}  // namespace

QCoro::Task<SaleReceiptRoute> printSaleReceipt(std::shared_ptr<HardwareService> hardware, Order order,
                                               ReceiptSettings settings, QString languageCode) {
    const bool sheet = settings.format == ReceiptFormat::a4;
    const DocumentContext context(std::move(settings), std::move(languageCode));
    std::exception_ptr escPosFailure;
    if (!sheet) {
        try {
            QByteArray job = buildSaleReceiptEscPos(context, order);
            co_await hardware->printEscPosReceipt(std::move(job));
            co_return SaleReceiptRoute::escPos;
        } catch (const PrintFailure& e) {
            // A job the receipt printer may have begun is not printed a second time in another form.
            if (e.mayHavePrinted()) throw;
            escPosFailure = std::current_exception();
        } catch (...) {
            escPosFailure = std::current_exception();
        }
        qCWarning(lcSaleReceipt).noquote()
            << "the ESC/POS receipt could not be printed, printing the text receipt:"
            << errorText(escPosFailure);
    }

    QString text = buildSaleReceiptText(context, order);
    // A sheet goes to the document printer, else to the system's default printer (an empty id), never
    // to the receipt roll; a roll's text names no printer, so it goes to the receipt printer if one is
    // chosen.
    std::optional<QString> printer;
    if (sheet) printer = hardware->getDocumentPrinterId().value_or(QString());
    co_await hardware->printReceipt(std::move(text), std::move(printer));
    co_return sheet ? SaleReceiptRoute::text : SaleReceiptRoute::textAfterEscPosFail;
}

}  // namespace kv
