#pragma once

#include <QString>

#include "features/documents/data/receipt_settings.h"
#include "features/documents/domain/text/text_layout.h"
#include "features/records/order.h"

namespace kv {

// The receipt of a sale as fixed-width plain text, for printers that take text: 32 columns for
// mm58, 42 for every other format (a4 and a5 print the 42-column receipt too). Every line ends with
// "\n". Widths count UTF-16 code units; nothing is reordered for right-to-left labels. Amounts are
// bare numbers with two decimals.
//
// Made for one print with the order, the merchant's name, address and phone, the language of the
// labels and the shop's footer note; it never fails for a well-formed order and never prints.
class ReceiptBuilder {
public:
    ReceiptBuilder(Order order, QString merchantName, QString merchantAddress, QString merchantPhone,
                   QString languageCode, QString footerNote = ReceiptSettings::defaultFooterNote());

    // The builder for a sale with the receipt settings as loaded.
    static ReceiptBuilder forSettings(Order order, const ReceiptSettings& settings, QString languageCode);

    QString build(ReceiptFormat format) const;

private:
    QString build58mm() const;
    QString build80mm() const;

    Order order_;
    QString merchantName_;
    QString merchantAddress_;
    QString merchantPhone_;
    textlayout::Labels labels_;
    QString footerNote_;
};

// The text receipt of a sale in the settings' format, with the interface language.
QString buildSaleReceiptText(const Order& order, const ReceiptSettings& settings,
                             const QString& languageCode);

}  // namespace kv
