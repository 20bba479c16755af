#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "features/device/hardware/receipt_format.h"
#include "features/documents/domain/pdf/pdf_page_format.h"
#include "features/sales/domain/entities/invoice.h"

namespace kv {

// An invoice as A4 or A5 PDF pages: the information bar (number, customer, date, due date), summary
// cards, the items, the totals, the payment history, notes and terms. Made for one print with the
// merchant's header and the language of its labels ("ar" lays the pages out right to left); `now`
// (the current time when not given) is printed in the footer and decides whether the invoice is
// overdue. Each build makes a new file; a failure throws kv::Exception with its reason.
class InvoicePdfBuilder {
public:
    InvoicePdfBuilder(Invoice invoice, QString merchantName, QString merchantAddress, QString merchantPhone,
                      QString languageCode, QDateTime now = {});

    QByteArray buildA4() const { return build(pdf::kA4); }
    QByteArray buildA5() const { return build(pdf::kA5); }
    // A5 for a5, A4 for any other format.
    QByteArray build(ReceiptFormat format) const;
    QByteArray build(const pdf::PdfPageFormat& format) const;

    // The name a download of this invoice is saved under: "invoice_" and its number.
    QString fileName() const;

private:
    Invoice invoice_;
    QString merchantName_;
    QString merchantAddress_;
    QString merchantPhone_;
    QString languageCode_;
    QDateTime now_;
};

}  // namespace kv
