#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "features/documents/data/receipt_settings.h"
#include "features/documents/domain/escpos/escpos_document.h"
#include "features/records/shift.h"

namespace kv {

// A register shift report as one ESC/POS job for a 58 mm or 80 mm thermal printer (every format
// other than mm58 prints on 80 mm): logo and merchant header, the title and whether the shift is
// open, the cashier and times, the opening amount, the sales, payment and cash sections when the
// shift carries its totals, the counted cash and the difference, and the notes, then feed and cut.
// Its figures are those of every other form of the report (see shiftFigures).
// Amounts carry " DH" except on item rows. In Arabic every line except the rules is a painted raster.
//
// Made for one print; build() never prints: a text the printer cannot show throws
// escpos::EncodeError and a logo file that cannot be read throws escpos::EscPosError.
class ShiftEscPosBuilder {
public:
    ShiftEscPosBuilder(Shift shift, QString merchantName, QString merchantAddress, QString merchantPhone,
                       std::optional<QString> logoPath, ReceiptFormat format, QString languageCode);

    // The builder with the receipt settings as loaded: the merchant's details, the logo while it is
    // switched on, and the format.
    static ShiftEscPosBuilder forSettings(Shift shift, const ReceiptSettings& settings, QString languageCode);

    QByteArray build() const;

private:
    ShiftEscPosBuilder(Shift shift, EscPosFrame frame);

    Shift shift_;
    EscPosFrame frame_;
};

}  // namespace kv
