#include "features/device/hardware/receipt_format.h"

#include <array>

namespace kv {
namespace {

constexpr std::array kFormats{ReceiptFormat::mm80, ReceiptFormat::mm58, ReceiptFormat::a4, ReceiptFormat::a5};

const char* nameOf(ReceiptFormat format) {
    switch (format) {
        case ReceiptFormat::mm80:
            return "mm80";
        case ReceiptFormat::mm58:
            return "mm58";
        case ReceiptFormat::a4:
            return "a4";
        case ReceiptFormat::a5:
            return "a5";
    }
    return "mm80";
}

}  // namespace

QString formatName(ReceiptFormat format) {
    return QString::fromLatin1(nameOf(format));
}

ReceiptFormat receiptFormatFromJson(const Json& value) {
    if (!value.is_string()) return ReceiptFormat::mm80;
    const auto& text = value.get_ref<const std::string&>();
    for (const ReceiptFormat format : kFormats) {
        if (text == nameOf(format)) return format;
    }
    return ReceiptFormat::mm80;
}

}  // namespace kv
