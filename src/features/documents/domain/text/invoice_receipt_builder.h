#pragma once

#include <QString>

#include "features/device/hardware/receipt_format.h"
#include "features/documents/domain/text/text_layout_document.h"
#include "features/sales/domain/entities/invoice.h"

namespace kv {

// The plain-text forms of an invoice: 58 mm (32 columns), 80 mm (42) and A4 (80). Made for one print
// with the merchant's header and the language of its labels ("en", "fr" or "ar"); it prints nothing.
class InvoiceReceiptBuilder {
public:
    InvoiceReceiptBuilder(Invoice invoice, QString merchantName, QString merchantAddress,
                          QString merchantPhone, QString languageCode);

    // 58 mm for mm58, A4 for a4, the 80 mm text for mm80 and a5.
    QString build(ReceiptFormat format) const;
    QString build58mm() const;
    QString build80mm() const;
    QString buildA4() const;

private:
    textlayout::DocumentText describe() const;

    Invoice invoice_;
    textlayout::Merchant merchant_;
    textlayout::Labels labels_;
};

}  // namespace kv
