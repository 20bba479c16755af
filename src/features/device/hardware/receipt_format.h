#pragma once

#include <QString>
#include <QStringView>

#include "core/json/json.h"

namespace kv {

// The paper format of a printed document: 80 mm thermal roll (the default), 58 mm thermal roll,
// an A4 or an A5 sheet. Stored by name: "mm80", "mm58", "a4", "a5".
enum class ReceiptFormat { mm80, mm58, a4, a5 };

// The stored name of a format: "mm80", "mm58", "a4", "a5".
QString receiptFormatName(ReceiptFormat format);
// The format of a stored name, compared exactly (case counts); any other text gives mm80.
ReceiptFormat receiptFormatFromName(QStringView name);
// The same rule for a JSON value: anything but one of the four names (another text, a missing
// value, null, a number) reads as mm80. Printer profiles read their "format" key this way.
ReceiptFormat receiptFormatFromJson(const Json& value);
// "ReceiptFormat." followed by the name.
QString toString(ReceiptFormat format);

}  // namespace kv
