#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace kv {

// The running weight of the weight dialog, built up from fixed steps. It is kept in whole grams, so
// the weight handed to the cart is the kilogram value shown (three presses of "+100g" give 0.3, not
// a sum with a rounding error in its last digits).
class WeightTotal {
public:
    struct Step {
        const char* label;
        int grams;
    };
    // The preset buttons, in their order, then the wide "+10kg" button.
    static constexpr std::array<Step, 8> kPresets{{{"+50g", 50},
                                                   {"+100g", 100},
                                                   {"+200g", 200},
                                                   {"+250g", 250},
                                                   {"+500g", 500},
                                                   {"+1kg", 1000},
                                                   {"+2kg", 2000},
                                                   {"+5kg", 5000}}};
    static constexpr Step kTenKilograms{"+10kg", 10000};

    void add(int grams) { grams_ += grams; }
    void clear() { grams_ = 0; }

    std::int64_t grams() const { return grams_; }
    double kilograms() const { return static_cast<double>(grams_) / 1000.0; }
    // The weight in kilograms with three decimals ("0.000", "1.250").
    QString display() const;
    // Only a weight above 0 can be confirmed.
    bool canConfirm() const { return grams_ > 0; }

private:
    std::int64_t grams_ = 0;
};

}  // namespace kv
