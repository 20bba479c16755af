#include "core/util/number_format.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace kv {

QString formatFixed(double value, int decimals) {
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN") : (value > 0 ? "Infinity" : "-Infinity");
    if (decimals < 0) decimals = 0;
    // Print far more digits than asked so the decision below sees the exact binary value.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals + 30, std::fabs(value));
    std::string digits(buf);
    const auto dot = digits.find('.');
    std::string intPart = digits.substr(0, dot);
    std::string frac = digits.substr(dot + 1);
    std::string kept = intPart + frac.substr(0, decimals);
    const bool roundUp = frac[decimals] >= '5';
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0) {
            if (kept[i] == '9') {
                kept[i] = '0';
                --i;
            } else {
                ++kept[i];
                break;
            }
        }
        if (i < 0) kept.insert(kept.begin(), '1');
    }
    const auto intLen = kept.size() - decimals;
    std::string out = kept.substr(0, intLen);
    if (decimals > 0) out += "." + kept.substr(intLen);
    const bool isZero = out.find_first_not_of("0.") == std::string::npos;
    if (std::signbit(value) && !isZero) out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

double roundToCents(double value) {
    if (!std::isfinite(value)) return value;
    // Read back from the text, so the two can never disagree; "0.00" reads as +0.
    return formatFixed(value, 2).toDouble();
}

}  // namespace kv
