#pragma once

#include <QString>

#include <array>
#include <optional>

namespace kv::register_form {

// The opening amounts offered as chips on the open-register form, in order.
inline constexpr std::array<double, 6> kOpeningPresets{0, 100, 200, 500, 1000, 2000};

// A preset chip's label: `noFloatText` for 0, else the amount without decimals, a space and the
// currency ("500 DH").
QString presetLabel(double amount, const QString& currency, const QString& noFloatText);

// An amount as the forms write it into a field: two decimals, a point, no grouping ("500.00").
QString amountText(double amount);

// An amount with its currency: "12.50 DH".
QString money(double amount, const QString& currency);

// Typed money read leniently: nothing for text that is not a number (empty, a lone point).
std::optional<double> parseAmount(const QString& text);
// The same, 0 when the text is not a number (the open and close forms refuse nothing).
double amountOrZero(const QString& text);

// A cash movement's amount: only a number above 0 is accepted.
std::optional<double> validCashAmount(const QString& text);

// Notes and descriptions: the text without surrounding blanks, none when nothing is left.
std::optional<QString> trimmedOrNone(const QString& text);

// The counted cash against the expected cash, as the close-register form shows it.
struct CountDifference {
    enum class Kind { balanced, over, shortBy };
    Kind kind = Kind::balanced;
    double difference = 0;  // counted minus expected

    // "Balanced ✓", "Over by 12.50 DH", "Short by 3.00 DH".
    QString text(const QString& currency) const;
};

// Balanced when the two differ by less than a cent.
CountDifference compareCount(double counted, double expected);

// Whole hours and the remaining minutes: 125 gives "2h 5m".
QString durationText(int minutes);

}  // namespace kv::register_form
