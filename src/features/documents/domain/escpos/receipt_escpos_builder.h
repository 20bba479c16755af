#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "features/documents/data/receipt_settings.h"
#include "features/documents/domain/escpos/escpos_document.h"
#include "features/records/order.h"

namespace kv {

// The receipt of a sale as one ESC/POS job for a 58 mm or 80 mm thermal printer (every format other
// than mm58 prints on 80 mm): logo, merchant header, order number and time, each line's name with
// its quantity × price and amount, subtotal, tax, total, payment method and the shop's footer
// note, then feed and cut. Amounts are plain numbers with two decimals. In Arabic every line except
// the rules is a painted raster.
//
// Made for one print; build() never prints and never falls back: a text the printer cannot show
// throws escpos::EncodeError and a logo file that cannot be read throws escpos::EscPosError, so
// the caller can print the text receipt instead.
class ReceiptEscPosBuilder {
public:
    ReceiptEscPosBuilder(Order order, QString merchantName, QString merchantAddress, QString merchantPhone,
                         std::optional<QString> logoPath, ReceiptFormat format, QString languageCode,
                         QString footerNote = ReceiptSettings::defaultFooterNote());

    // The builder for a sale with the receipt settings as loaded: the merchant's details, the logo
    // while it is switched on, the format and the footer note.
    static ReceiptEscPosBuilder forSettings(Order order, const ReceiptSettings& settings,
                                            QString languageCode);

    QByteArray build() const;

private:
    ReceiptEscPosBuilder(Order order, EscPosFrame frame, QString footerNote);

    Order order_;
    EscPosFrame frame_;
    QString footerNote_;
};

// The ESC/POS job of a sale's receipt with the settings as loaded and the interface language.
// Throws as ReceiptEscPosBuilder::build does.
QByteArray buildSaleReceiptEscPos(const Order& order, const ReceiptSettings& settings,
                                  const QString& languageCode);

}  // namespace kv
