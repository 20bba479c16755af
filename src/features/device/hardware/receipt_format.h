#pragma once

#include <QString>

#include "core/json/json.h"

namespace kv {

// The paper format of a printed document: 80 mm thermal roll (the default), 58 mm thermal roll,
// an A4 or an A5 sheet. Stored by name: "mm80", "mm58", "a4", "a5".
enum class ReceiptFormat { mm80, mm58, a4, a5 };

// "mm80", "mm58", "a4" or "a5".
QString formatName(ReceiptFormat format);

// The format whose name equals `value` exactly; anything else (another text, another case, a
// missing value, null, a number) reads as mm80.
ReceiptFormat receiptFormatFromJson(const Json& value);

}  // namespace kv
