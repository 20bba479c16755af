#include "features/device/barcode/barcode_parser.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace kv {
namespace {

// The characters [start, start + length) of `code`, or nothing when that span is not inside it.
std::optional<QString> span(const QString& code, int start, int length) {
    if (start < 0 || length < 0) return std::nullopt;
    if (static_cast<std::int64_t>(start) + length > code.size()) return std::nullopt;
    return code.mid(start, length);
}

// The number written by `text` in decimal digits, or nothing when it is empty or holds anything
// else. Only '0' to '9' count: digits of other scripts never reach a weight or a price.
std::optional<double> digitsValue(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// 10 to the power `n`, exact as long as the result is (up to 10^22).
double powerOfTen(std::int64_t n) {
    if (n > std::numeric_limits<double>::max_exponent10) return std::numeric_limits<double>::infinity();
    double result = 1;
    for (std::int64_t i = 0; i < n; ++i) result *= 10;
    return result;
}

}  // namespace

QString toString(BarcodeValueType type) {
    return type == BarcodeValueType::price ? QStringLiteral("BarcodeValueType.price")
                                           : QStringLiteral("BarcodeValueType.weight");
}

std::optional<ParsedBarcode> BarcodeParser::parse(const QString& code, const ScaleConfig& config) {
    if (code.size() != config.length) return std::nullopt;
    if (!code.startsWith(config.prefix)) return std::nullopt;

    auto productCode = span(code, config.productCodeStart, config.productCodeLength);
    const auto valueText = span(code, config.valueStart, config.valueLength);
    if (!productCode || !valueText) return std::nullopt;
    const auto digits = digitsValue(*valueText);
    if (!digits) return std::nullopt;

    // Negative decimals scale the number up instead of down.
    const std::int64_t decimals = config.decimals;
    const double value = decimals >= 0 ? *digits / powerOfTen(decimals) : *digits * powerOfTen(-decimals);
    if (!std::isfinite(value)) return std::nullopt;

    return ParsedBarcode{
        std::move(*productCode), value,
        config.valueType == ScaleValueType::price ? BarcodeValueType::price : BarcodeValueType::weight};
}

std::optional<ParsedBarcode> BarcodeParser::parseWithProfiles(const QString& code,
                                                              const std::vector<ScaleProfile>& profiles) {
    if (profiles.empty()) return parse(code, ScaleConfig{});
    for (const ScaleProfile& profile : profiles) {
        if (profile.connectionMode != ScaleConnectionMode::embeddedBarcode) continue;
        if (auto parsed = parse(code, profile.barcodeConfig)) return parsed;
    }
    return std::nullopt;
}

}  // namespace kv
