#pragma once

#include <QString>
#include <QStringView>

namespace kv {

// The output a printed document is laid out for: an 80 mm roll (the default), a 58 mm roll, an A4
// or an A5 sheet.
enum class ReceiptFormat { mm80, mm58, a4, a5 };

// The stored name of a format: "mm80", "mm58", "a4", "a5".
QString receiptFormatName(ReceiptFormat format);
// The format of a stored name, compared exactly (case counts); any other text gives mm80. Printer
// profiles read their "format" key by the same rule.
ReceiptFormat receiptFormatFromName(QStringView name);
// "ReceiptFormat." followed by the name.
QString toString(ReceiptFormat format);

}  // namespace kv
