#pragma once

#include <QString>

#include <memory>

#include <qcoro/qcorofwd.h>

#include "features/documents/data/receipt_settings.h"
#include "features/records/order.h"

namespace kv {

class HardwareService;

// How a sale's receipt reached the printer service.
enum class SaleReceiptRoute {
    escPos,               // the ESC/POS job, raw to the receipt printer
    text,                 // the text receipt (an A4 sheet)
    textAfterEscPosFail,  // the text receipt, since the ESC/POS job could not be built or printed
};

// Prints the receipt of a stored sale with the settings as loaded, in `languageCode`:
//  - mm80, mm58 and a5: the ESC/POS job (a5 on the 80 mm layout) to the receipt printer; when the
//    job cannot be built (a text the printer cannot show, an unreadable logo) or sent (no receipt
//    printer chosen, a printer that cannot be reached or takes no job), the text receipt instead,
//    on the receipt printer else the system's default printer, and the job's failure is only
//    logged. A job that went out but was not printed (PrintFailure::mayHavePrinted) is not printed
//    again as text: its failure is thrown, so that nothing comes out twice.
//  - a4: the 42-column text receipt on the document printer, else the system's default printer;
//    never on the receipt roll.
// Completes once the printer has the job; throws the text print's error (or the text build's).
// Hand it the order as stored, with its local id, so that the first receipt of a sale prints the
// number every reprint of it prints.
QCoro::Task<SaleReceiptRoute> printSaleReceipt(std::shared_ptr<HardwareService> hardware, Order order,
                                               ReceiptSettings settings, QString languageCode);

}  // namespace kv
