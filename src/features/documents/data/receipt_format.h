#pragma once

namespace kv {

// The output a printed document is laid out for: an 80 mm roll (the default), a 58 mm roll, an A4
// or an A5 sheet.
enum class ReceiptFormat { mm80, mm58, a4, a5 };

}  // namespace kv
