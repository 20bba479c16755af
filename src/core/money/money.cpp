/*
 * Works out money figures as whole numbers in 128 bits, each held as digits times a power of ten,
 * so that binary fractions never enter a sum or product. A double comes in through decimalOf,
 * scaled moves its decimal point, and toCents narrows the result to 64-bit cents. Money's methods
 * go that whole way in one call, while ExactAmount carries digits and exponent from step to step
 * and meets cents only in rounded(). A figure that does not fit ends in outOfRange, which throws.
 */
#include "core/money/money.h"

#include "core/money/exact_amount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/errors/exceptions.h"
#include "core/util/number_format.h"

namespace kv {
namespace {

using Wide = __int128;

// Serves values that are not finite and a divisor of 0 as well as overflow; `what` names the input
// concerned in the message.
[[noreturn]] void outOfRange(const char* what) {
    throw Exception(QStringLiteral("The amount is out of range (%1)").arg(QLatin1String(what)),
                    ErrorKind::Other);
}

// A finite double as the decimal it was written as: digits × 10^exponent, from its shortest text
// that reads back as the same double.
struct Decimal {
    // The sign stands apart because the digits are unsigned; signedDigits joins them again.
    bool negative = false;
    std::uint64_t digits = 0;
    int exponent = 0;
};

// 2.675 is written "2.675e+00": digits 2675 with three after the point, so exponent 0 - 3 = -3.
// 1200 is "1.2e+03": digits 12, exponent 3 - 1 = 2.
Decimal decimalOf(double value, const char* what) {
    if (!std::isfinite(value)) outOfRange(what);
    // The shortest scientific form takes at most 24 characters, so to_chars cannot run out of room
    // and its error code is not looked at.
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    Decimal d;
    const char* p = text;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    int fractionDigits = 0;
    bool inFraction = false;
    for (; p != end && *p != 'e'; ++p) {
        if (*p == '.') {
            inFraction = true;
            continue;
        }
        d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');  // at most 17 digits
        if (inFraction) ++fractionDigits;
    }
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so a "+" after the "e" is stepped over
    // first.
    if (p != end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    d.exponent = exponent - fractionDigits;
    return d;
}

// 10^38 is the largest power of ten a signed 128-bit number holds; callers must keep n at 38 or
// less.
Wide power10(int n) {
    Wide p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

Wide checkedMultiply(Wide a, Wide b, const char* what) {
    Wide out = 0;
    if (__builtin_mul_overflow(a, b, &out)) outOfRange(what);
    return out;
}

// n / d rounded half away from zero; d > 0.
Wide divideRounded(Wide n, Wide d) {
    // Rounding works on the magnitude, so both signs go away from zero alike: -2675 / 10 gives 267
    // remainder 5, hence 268, then -268.
    const bool negative = n < 0;
    const Wide magnitude = negative ? -n : n;
    Wide q = magnitude / d;
    if ((magnitude % d) * 2 >= d) ++q;
    return negative ? -q : q;
}

// n × 10^shift, rounded half away from zero when the shift divides.
Wide scaled(Wide n, int shift, const char* what) {
    if (shift >= 0) {
        // Zero stays zero at any exponent; any other number times 10^39 would not fit.
        if (shift > 38) {
            if (n != 0) outOfRange(what);
            return 0;
        }
        return checkedMultiply(n, power10(shift), what);
    }
    // |n| < 2^127 < 0.5 × 10^39: anything divided by 10^39 or more rounds to 0.
    if (-shift > 38) return 0;
    return divideRounded(n, power10(-shift));
}

// The limits are compared in 128 bits, before the cast could drop high bits.
std::int64_t toCents(Wide value, const char* what) {
    if (value > std::numeric_limits<std::int64_t>::max() || value < std::numeric_limits<std::int64_t>::min())
        outOfRange(what);
    return static_cast<std::int64_t>(value);
}

// Widened before the minus sign is applied, since negating the unsigned digits would wrap.
Wide signedDigits(const Decimal& d) {
    return d.negative ? -static_cast<Wide>(d.digits) : static_cast<Wide>(d.digits);
}

}  // namespace

// Adding 2 to the exponent turns units into cents: 2675 with exponent -3 is shifted by -1, and
// 267.5 becomes 268.
Money Money::fromDouble(double amount) {
    const Decimal d = decimalOf(amount, "amount");
    return Money(toCents(scaled(signedDigits(d), d.exponent + 2, "amount"), "amount"));
}

std::optional<Money> Money::tryFromDouble(double amount) {
    // |amount| < 9e16 has at most 17 significant digits above the cents, so that it fits in cents.
    if (!std::isfinite(amount) || std::fabs(amount) >= 9.0e16) return std::nullopt;
    return fromDouble(amount);
}

Money Money::times(double quantity) const {
    const Decimal q = decimalOf(quantity, "quantity");
    // Cents stay within 2^63 and 17 digits below 2^57, so this product fits; only scaling it can
    // go out of range.
    const Wide product = checkedMultiply(cents_, signedDigits(q), "quantity");
    return Money(toCents(scaled(product, q.exponent, "quantity"), "quantity"));
}

Money Money::percent(double rate) const {
    const Decimal r = decimalOf(rate, "rate");
    const Wide product = checkedMultiply(cents_, signedDigits(r), "rate");
    // The -2 is the division by 100. For 20 % of 9.99, the rate is 2 × 10^1, the product 1998 and
    // the shift -1: 199.8 rounds to 200 cents.
    return Money(toCents(scaled(product, r.exponent - 2, "rate"), "rate"));
}

Money Money::includedTax(double rate) const {
    const Decimal r = decimalOf(rate, "rate");
    if (r.digits == 0) return Money();
    // amount × R / (100 + R) with R = digits × 10^exponent, both sides scaled to whole numbers.
    Wide numerator = checkedMultiply(cents_, signedDigits(r), "rate");
    Wide denominator = 0;
    if (r.exponent >= 0) {
        const Wide scale = scaled(1, r.exponent, "rate");
        numerator = checkedMultiply(numerator, scale, "rate");
        denominator = 100 + checkedMultiply(signedDigits(r), scale, "rate");
    } else if (-r.exponent > 30) {
        return Money();  // a rate below 10^-13 percent holds no cent of any amount
    } else {
        // Multiplying both sides by 10^-exponent removes the rate's decimals: 5.5 % gives 100 × 10
        // + 55 = 1055, so 10.55 holds 1055 × 55 / 1055 = 55 cents.
        denominator = 100 * power10(-r.exponent) + signedDigits(r);
    }
    // A rate of -100 or lower ends here, as divideRounded needs a divisor above 0.
    if (denominator <= 0) outOfRange("rate");
    return Money(toCents(divideRounded(numerator, denominator), "rate"));
}

namespace {

// Past ten decimals a figure is rounded: far below a cent, and it keeps the digits of a product of
// two figures within 128 bits.
constexpr int kFinestExponent = -10;

}  // namespace

ExactAmount ExactAmount::of(double value) {
    const Decimal d = decimalOf(value, "amount");
    ExactAmount out;
    out.digits_ = signedDigits(d);
    out.exponent_ = d.exponent;
    // Finer digits are rounded on entry: 1.23456789012 becomes 12345678901 with exponent -10.
    if (out.exponent_ < kFinestExponent) {
        out.digits_ = scaled(out.digits_, out.exponent_ - kFinestExponent, "amount");
        out.exponent_ = kFinestExponent;
    }
    return out;
}

ExactAmount ExactAmount::of(Money amount) {
    ExactAmount out;
    out.digits_ = amount.cents();
    out.exponent_ = -2;
    return out;
}

ExactAmount ExactAmount::operator+(ExactAmount other) const {
    // Taking the finer exponent makes both shifts zero or positive, so scaled only multiplies and
    // nothing is rounded. 8.325 + 10 becomes 8325 + 10000 at exponent -3.
    const int exponent = std::min(exponent_, other.exponent_);
    __int128 sum = 0;
    if (__builtin_add_overflow(scaled(digits_, exponent_ - exponent, "amount"),
                               scaled(other.digits_, other.exponent_ - exponent, "amount"), &sum))
        outOfRange("amount");
    ExactAmount out;
    out.digits_ = sum;
    out.exponent_ = exponent;
    return out;
}

ExactAmount ExactAmount::operator-(ExactAmount other) const {
    other.digits_ = -other.digits_;
    return *this + other;
}

ExactAmount ExactAmount::operator*(ExactAmount other) const {
    ExactAmount out;
    out.digits_ = checkedMultiply(digits_, other.digits_, "amount");
    out.exponent_ = exponent_ + other.exponent_;
    if (out.exponent_ < kFinestExponent) {
        out.digits_ = scaled(out.digits_, out.exponent_ - kFinestExponent, "amount");
        out.exponent_ = kFinestExponent;
    }
    return out;
}

ExactAmount ExactAmount::percent(double rate) const {
    ExactAmount share = of(rate);
    // Lowering the exponent divides by 100 without touching a digit: 20 % of 24.975 is 24975 × 2
    // at exponent -4, which is 4.995.
    share.exponent_ -= 2;
    return *this * share;
}

Money ExactAmount::rounded() const {
    return Money::fromCents(toCents(scaled(digits_, exponent_ + 2, "amount"), "amount"));
}

ExactAmount ExactAmount::dividedBy(ExactAmount divisor) const {
    if (divisor.digits_ == 0) outOfRange("divisor");
    // (a × 10^ea) ÷ (d × 10^ed) = (a ÷ d) × 10^(ea − ed), written with ten decimals.
    Wide numerator = divisor.digits_ < 0 ? -digits_ : digits_;
    // The divisor's sign has moved to the numerator, because divideRounded takes only a positive
    // divisor.
    Wide denominator = divisor.digits_ < 0 ? -divisor.digits_ : divisor.digits_;
    // The power of ten still to be applied once the result's exponent is fixed at -10. For 10 ÷
    // 1.2 it is 1 + 1 + 10 = 12, and 10^12 / 12 gives 83333333333, read as 8.3333333333.
    const int shift = exponent_ - divisor.exponent_ - kFinestExponent;
    if (shift >= 0) {
        numerator = scaled(numerator, shift, "amount");
    } else if (-shift > 38) {
        return ExactAmount();
    } else {
        // A negative shift enlarges the divisor instead of cutting the numerator, which would
        // round twice.
        denominator = checkedMultiply(denominator, power10(-shift), "amount");
    }
    ExactAmount out;
    out.digits_ = divideRounded(numerator, denominator);
    out.exponent_ = kFinestExponent;
    return out;
}

ExactAmount ExactAmount::normalised() const {
    ExactAmount out = *this;
    // Zero must leave here: it divides by 10 without remainder forever, so the loop below would
    // not end.
    if (out.digits_ == 0) {
        out.exponent_ = 0;
        return out;
    }
    while (out.digits_ % 10 == 0) {
        out.digits_ /= 10;
        ++out.exponent_;
    }
    return out;
}

bool ExactAmount::operator==(const ExactAmount& other) const {
    const ExactAmount a = normalised(), b = other.normalised();
    return a.digits_ == b.digits_ && a.exponent_ == b.exponent_;
}

std::size_t qHash(const ExactAmount& amount, std::size_t seed) noexcept {
    // Hashed in normalised form, so that figures equal under operator== get equal hashes, as hash
    // containers require.
    const ExactAmount n = amount.normalised();
    const auto low = static_cast<std::uint64_t>(n.digits_);
    const auto high = static_cast<std::uint64_t>(static_cast<unsigned __int128>(n.digits_) >> 64);
    std::size_t h = std::hash<std::uint64_t>{}(low) ^ (std::hash<std::uint64_t>{}(high) << 1) ^
                    std::hash<int>{}(n.exponent_);
    return h ^ (seed + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

QString ExactAmount::toString() const {
    const ExactAmount n = normalised();
    const bool negative = n.digits_ < 0;
    auto magnitude = static_cast<unsigned __int128>(negative ? -n.digits_ : n.digits_);
    std::string digits;
    // The test comes last so that zero still writes one digit.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (n.exponent_ >= 0) {
        digits.append(static_cast<std::size_t>(n.exponent_), '0');
    } else {
        const auto decimals = static_cast<std::size_t>(-n.exponent_);
        // Zeros are put in front until one digit stands before the point: 25 with four decimals
        // becomes "00025", then "0.0025".
        if (digits.size() <= decimals) digits.insert(0, decimals - digits.size() + 1, '0');
        digits.insert(digits.size() - decimals, 1, '.');
    }
    return QString::fromLatin1((negative ? "-" : "") + digits);
}

double ExactAmount::toDouble() const {
    // Read back from its decimal text, so the double is the one nearest to the figure.
    const std::string text = toString().toStdString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

QString Money::toString() const {
    const bool negative = cents_ < 0;
    // Negated as unsigned, so the lowest 64-bit value also has a magnitude.
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(cents_) : static_cast<std::uint64_t>(cents_);
    // The remainder is padded to two digits, so 5 cents read "0.05".
    QString text = QString::number(magnitude / 100) + QLatin1Char('.') +
                   QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

QString formatMoney(Money amount) {
    return amount.toString();
}

QString formatMoney(Money amount, const QString& currency) {
    if (currency.isEmpty()) return amount.toString();
    return amount.toString() + QLatin1Char(' ') + currency;
}

QString formatMoney(double amount) {
    return formatMoney(amount, QString());
}

QString formatMoney(double amount, const QString& currency) {
    if (const std::optional<Money> money = Money::tryFromDouble(amount)) return formatMoney(*money, currency);
    const QString text = formatFixed(amount, 2);
    return currency.isEmpty() ? text : text + QLatin1Char(' ') + currency;
}

std::size_t qHash(Money amount, std::size_t seed) noexcept {
    return std::hash<std::int64_t>{}(amount.cents()) ^
           (seed + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace kv
