#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

#include "features/documents/data/receipt_settings.h"
#include "features/records/order.h"

namespace kv {

// One line of the on-screen receipt preview, top to bottom.
struct ReceiptPreviewLine {
    enum class Kind {
        title,        // the merchant's name, centred, heavy
        centred,      // one centred muted line (address, phone, e-mail, website, tax id)
        gap,          // extra space (`space` pixels)
        rule,         // a dashed line on rolls, a hairline on sheets
        row,          // `text` at the left, `value` at the right
        columnHeads,  // ITEM QTY PRICE TOTAL
        item,         // one sold line: `text`, `quantity`, `price`, `value`
        total,        // the boxed TOTAL row
        footer,       // the footer note, centred, in italics
        barcode,      // the QR / barcode placeholder (sheets only)
    };

    Kind kind = Kind::row;
    QString text;
    QString value;
    QString quantity;
    QString price;
    bool muted = false;
    int space = 0;

    bool operator==(const ReceiptPreviewLine&) const = default;
};

// What the receipt preview shows for a set of receipt settings and a sale: the paper of the
// format with every display switch applied. Amounts are written with two decimals and " DH". The
// TOTAL is what the customer pays (the sale's total) whether tax lines are shown or not.
struct ReceiptPreview {
    ReceiptFormat format = ReceiptFormat::mm80;
    bool thermal = true;  // a roll: monospace text, dashed rules
    int paperWidth = 320;
    QString formatLabel;  // "80 mm Thermal", "58 mm Thermal", "A4 Paper", "A5 Paper"
    QColor labelColor;
    std::optional<QString> logoPath;  // set only when the logo is on and its file exists
    std::vector<ReceiptPreviewLine> lines;

    static ReceiptPreview build(const ReceiptSettings& settings, const Order& order);
};

// "2026-03-07  09:05" in local time.
QString previewDateText(const QDateTime& time);
// A quantity with three decimals when it has a fraction ("1.500"), else none ("2").
QString previewQuantityText(double quantity);

}  // namespace kv
