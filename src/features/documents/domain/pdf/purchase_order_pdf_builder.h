#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "features/device/hardware/receipt_format.h"
#include "features/documents/domain/pdf/pdf_page_format.h"
#include "features/purchases/domain/entities/purchase_order.h"

namespace kv {

// A supplier purchase order as A4 or A5 PDF pages: the information bar (number, supplier, date,
// expected delivery), summary cards, the items with their received quantities, the totals with
// shipping, the supplier payments and notes and terms. Made for one print with the merchant's header
// and the language of its labels; `now` (the current time when not given) is printed in the footer.
// A failure throws kv::Exception with its reason.
class PurchaseOrderPdfBuilder {
public:
    PurchaseOrderPdfBuilder(PurchaseOrder purchaseOrder, QString merchantName, QString merchantAddress,
                            QString merchantPhone, QString languageCode, QDateTime now = {});

    QByteArray buildA4() const { return build(pdf::kA4); }
    QByteArray buildA5() const { return build(pdf::kA5); }
    // A5 for a5, A4 for any other format.
    QByteArray build(ReceiptFormat format) const;
    QByteArray build(const pdf::PdfPageFormat& format) const;

    // "po_" and the order's number.
    QString fileName() const;

private:
    PurchaseOrder order_;
    QString merchantName_;
    QString merchantAddress_;
    QString merchantPhone_;
    QString languageCode_;
    QDateTime now_;
};

}  // namespace kv
