#pragma once

#include <QString>

#include "features/device/hardware/receipt_format.h"
#include "features/documents/domain/text/text_layout_document.h"
#include "features/records/shift.h"

namespace kv {

// The plain-text forms of a register shift report: 58 mm (32 columns), 80 mm (42), and a wide layout
// for A4 (80) and A5 (64). The totals sections appear when the shift carries its summary. Made for
// one print with the merchant's header and the language of its labels; it prints nothing.
class ShiftReceiptBuilder {
public:
    ShiftReceiptBuilder(Shift shift, QString merchantName, QString merchantAddress, QString merchantPhone,
                        QString languageCode);

    QString build(ReceiptFormat format) const;
    QString build58mm() const;
    QString build80mm() const;
    QString buildA4() const { return buildWide(textlayout::kA4); }
    QString buildA5() const { return buildWide(textlayout::kA5); }
    QString buildWide(int width) const;

private:
    Shift shift_;
    textlayout::Merchant merchant_;
    textlayout::Labels labels_;
};

}  // namespace kv
