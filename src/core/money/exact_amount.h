#pragma once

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

    // To the cent, half away from zero. Throws kv::Exception beyond the range of cents.
    Money rounded() const;

private:
    // digits × 10^exponent
    __int128 digits_ = 0;
    int exponent_ = 0;
};

}  // namespace kv
