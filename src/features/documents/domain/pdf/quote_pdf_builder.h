#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "features/device/hardware/receipt_format.h"
#include "features/documents/domain/pdf/pdf_page_format.h"
#include "features/sales/domain/entities/quote.h"

namespace kv {

// A quote as A4 or A5 PDF pages: the invoice's document without payments, with its own chips (the
// validity date), cards and totals. Made for one print with the merchant's header and the language
// of its labels; `now` (the current time when not given) is printed in the footer and decides
// whether the quote has expired. A failure throws kv::Exception with its reason.
class QuotePdfBuilder {
public:
    QuotePdfBuilder(Quote quote, QString merchantName, QString merchantAddress, QString merchantPhone,
                    QString languageCode, QDateTime now = {});

    QByteArray buildA4() const { return build(pdf::kA4); }
    QByteArray buildA5() const { return build(pdf::kA5); }
    // A5 for a5, A4 for any other format.
    QByteArray build(ReceiptFormat format) const;
    QByteArray build(const pdf::PdfPageFormat& format) const;

    // "quote_" and the quote's number.
    QString fileName() const;

private:
    Quote quote_;
    QString merchantName_;
    QString merchantAddress_;
    QString merchantPhone_;
    QString languageCode_;
    QDateTime now_;
};

}  // namespace kv
