#pragma once

#include <QString>

#include <cstddef>

#include "core/money/money.h"

namespace kv {

// A figure worked out exactly from decimals on its way to a Money, for a figure that is rounded
// once at the end although it is made of several steps (a document line's base, net and total:
// 3 × 8.325 with 20 % tax is 29.97, where rounding the base first would give 29.98). Each double
// is read as its shortest decimal; sums and products are exact to ten decimals, past which a
// product is rounded half away from zero (far below any cent).
class ExactAmount {
public:
    constexpr ExactAmount() = default;
    // Throws kv::Exception for a value that is not finite.
    static ExactAmount of(double value);
    static ExactAmount of(Money amount);

    ExactAmount operator+(ExactAmount other) const;
    ExactAmount operator-(ExactAmount other) const;
    ExactAmount operator*(ExactAmount other) const;
    // `rate` percent of the figure, exactly.
    ExactAmount percent(double rate) const;
    // The figure divided by `divisor`, to ten decimals (half away from zero): a price net of its
    // tax is price ÷ (1 + rate ÷ 100). Throws kv::Exception for a divisor of 0.
    ExactAmount dividedBy(ExactAmount divisor) const;

    // To the cent, half away from zero. Throws kv::Exception beyond the range of cents.
    Money rounded() const;
    // The double nearest to the figure (8.325 for 8.325), for the wire and the stored records: a
    // figure made by `of(value)` gives `value` back.
    double toDouble() const;
    // Its shortest decimal text: "8.325", "10", "-0.5".
    QString toString() const;

    // The same figure, however it was written (10 and 10.00 are equal).
    bool operator==(const ExactAmount& other) const;
    friend std::size_t qHash(const ExactAmount& amount, std::size_t seed) noexcept;

private:
    // The same figure without trailing zeros in its digits (0 with exponent 0).
    ExactAmount normalised() const;

    // Held at 8 bytes' alignment (two words), not the 16 of a __int128: records keep many of these
    // (a purchase order's lines), and 16 would pad each figure and the record around it.
    using Digits = __int128 __attribute__((aligned(8)));

    // digits × 10^exponent
    Digits digits_ = 0;
    int exponent_ = 0;
};

}  // namespace kv
