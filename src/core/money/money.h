#pragma once

#include <QString>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <type_traits>

namespace kv {

// An amount of money in whole cents: what changes hands, is stored as paid or owed, and is printed.
// Sums and differences are exact; every product with a fraction (a weighed quantity, a tax rate, a
// discount) is rounded once, at the end, half away from zero.
//
// Doubles appear only at the edges where the wire or a stored record carries them (fromDouble /
// toDouble). A double is read as the decimal it was written as: its shortest text that reads back
// as the same double ("2.675" for 2.675, although the double itself is 2.67499999…). So what the
// user typed or saw rounds the way a person rounds it: 2.675 gives 2.68, 0.125 gives 0.13, -2.675
// gives -2.68.
class Money {
public:
    constexpr Money() = default;

    static constexpr Money fromCents(std::int64_t cents) { return Money(cents); }
    // Rounded to the cent, half away from zero, on the double's shortest decimal form. Throws
    // kv::Exception for a value that is not finite or beyond the range of cents.
    static Money fromDouble(double amount);
    // The same, or none for a value that is not finite or beyond the range of cents (for a text that
    // must be shown whatever the value holds).
    static std::optional<Money> tryFromDouble(double amount);

    constexpr std::int64_t cents() const { return cents_; }
    // The double nearest to the amount (2.68 for 268 cents), for the wire and the stored records.
    double toDouble() const { return static_cast<double>(cents_) / 100.0; }

    constexpr bool isZero() const { return cents_ == 0; }
    constexpr bool isNegative() const { return cents_ < 0; }
    constexpr Money abs() const { return Money(cents_ < 0 ? -cents_ : cents_); }

    constexpr Money operator-() const { return Money(-cents_); }
    constexpr Money operator+(Money other) const { return Money(cents_ + other.cents_); }
    constexpr Money operator-(Money other) const { return Money(cents_ - other.cents_); }
    constexpr Money& operator+=(Money other) {
        cents_ += other.cents_;
        return *this;
    }
    constexpr Money& operator-=(Money other) {
        cents_ -= other.cents_;
        return *this;
    }
    // A whole quantity of the amount (3 × 0.10 = 0.30 exactly).
    constexpr Money operator*(std::int64_t quantity) const { return Money(cents_ * quantity); }
    friend constexpr Money operator*(std::int64_t quantity, Money amount) { return amount * quantity; }

    // A fractional quantity of the amount (1.234 kg at 8.99 = 11.09366, so 11.09): the quantity is
    // read as its shortest decimal, the product is exact, and it is rounded once.
    Money times(double quantity) const;
    // `rate` percent of the amount (a discount, the tax on a net amount), rounded once.
    Money percent(double rate) const;
    // The tax part held in this tax-inclusive amount at `rate` percent: amount × rate / (100 + rate),
    // rounded once. The net amount is the amount minus it.
    Money includedTax(double rate) const;

    constexpr auto operator<=>(const Money&) const = default;

    // "12.50", "-2.68", "0.00": two decimals, '.' as the decimal point, no grouping, whatever the
    // language.
    QString toString() const;

    // The sum of a range of amounts, or of what `amountOf` gives for each element.
    template <std::ranges::input_range Range>
    static Money sum(const Range& amounts) {
        Money total;
        for (const auto& amount : amounts) total += Money(amount);
        return total;
    }
    template <std::ranges::input_range Range, class AmountOf>
    static Money sum(const Range& items, AmountOf&& amountOf) {
        Money total;
        for (const auto& item : items) total += amountOf(item);
        return total;
    }

private:
    constexpr explicit Money(std::int64_t cents) : cents_(cents) {}

    std::int64_t cents_ = 0;
};

// The one money formatter: "12.50", or with a currency "12.50 DH" (the amount, a space, the
// currency; no space and no currency when the currency is empty).
QString formatMoney(Money amount);
QString formatMoney(Money amount, const QString& currency);
// An amount held as a double (a stored or received figure), read as Money::fromDouble reads it and
// printed as above: 2.675 gives "2.68", 1.005 gives "1.01". A value that is not finite or beyond the
// range of cents keeps its plain text ("NaN", "-Infinity"), so a display never throws.
QString formatMoney(double amount);
QString formatMoney(double amount, const QString& currency);

std::size_t qHash(Money amount, std::size_t seed = 0) noexcept;

}  // namespace kv
