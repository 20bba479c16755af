#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "features/documents/data/receipt_settings.h"
#include "features/documents/domain/escpos/escpos_document.h"
#include "features/sales/domain/entities/quote.h"

namespace kv {

// A quote as one ESC/POS job for a 58 mm or 80 mm thermal printer (every format other than mm58
// prints on 80 mm): logo and merchant header, the title, number, dates, customer and status, each
// line with its discount and tax, the totals, the notes and terms, and a thank-you line, then feed
// and cut.
// Amounts carry " DH" except on item rows. In Arabic every line except the rules is a painted raster.
//
// Made for one print; build() never prints: a text the printer cannot show throws
// escpos::EncodeError and a logo file that cannot be read throws escpos::EscPosError.
class QuoteEscPosBuilder {
public:
    QuoteEscPosBuilder(Quote quote, QString merchantName, QString merchantAddress, QString merchantPhone,
                       std::optional<QString> logoPath, ReceiptFormat format, QString languageCode);

    // The builder with the receipt settings as loaded: the merchant's details, the logo while it is
    // switched on, and the format.
    static QuoteEscPosBuilder forSettings(Quote quote, const ReceiptSettings& settings, QString languageCode);

    QByteArray build() const;

private:
    QuoteEscPosBuilder(Quote quote, EscPosFrame frame);

    Quote quote_;
    EscPosFrame frame_;
};

}  // namespace kv
