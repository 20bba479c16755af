/*
 * Maps paper formats to their stored names and back through one table, so both directions agree.
 * The JSON reader goes through the name lookup, and whatever finds no match ends as mm80.
 */
#include "features/device/hardware/receipt_format.h"

#include <array>
#include <utility>

namespace kv {

namespace {

constexpr std::array<std::pair<ReceiptFormat, const char16_t*>, 4> kFormats{{
    {ReceiptFormat::mm80, u"mm80"},
    {ReceiptFormat::mm58, u"mm58"},
    {ReceiptFormat::a4, u"a4"},
    {ReceiptFormat::a5, u"a5"},
}};

}  // namespace

QString receiptFormatName(ReceiptFormat format) {
    for (const auto& [value, name] : kFormats) {
        if (value == format) return QString::fromUtf16(name);
    }
    // Reached only by a value that has no row in the table, such as a new enumerator not added
    // there.
    return QStringLiteral("mm80");
}

ReceiptFormat receiptFormatFromName(QStringView name) {
    for (const auto& [value, text] : kFormats) {
        if (name == QStringView(text)) return value;
    }
    return ReceiptFormat::mm80;
}

ReceiptFormat receiptFormatFromJson(const Json& value) {
    // The kind is tested first because get_ref throws on a value that is not a string.
    if (!value.is_string()) return ReceiptFormat::mm80;
    return receiptFormatFromName(QString::fromStdString(value.get_ref<const std::string&>()));
}

QString toString(ReceiptFormat format) {
    return QStringLiteral("ReceiptFormat.") + receiptFormatName(format);
}

}  // namespace kv
