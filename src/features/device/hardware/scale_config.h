#pragma once

#include <QString>

#include <optional>

#include "core/json/json.h"

namespace kv {

// What the value digits of a scale barcode mean. Stored by index: weight 0, price 1.
enum class ScaleValueType { weight = 0, price = 1 };

// The layout of a scale barcode: where the product code and the value sit in the scanned text.
// Positions count characters from 0. The defaults are the common 13-digit label layout: prefix "21",
// a 5-digit product code at 2, a 5-digit weight in grams at 7; the check digit at 12 is not read.
struct ScaleConfig {
    QString prefix = QStringLiteral("21");
    int length = 13;
    int productCodeStart = 2;
    int productCodeLength = 5;
    int valueStart = 7;
    int valueLength = 5;
    int decimals = 3;  // the value is the number in the value digits divided by 10 to this power
    ScaleValueType valueType = ScaleValueType::weight;

    // Reads the stored object; a missing or null key keeps its default. Gives nothing when a key
    // holds the wrong kind of value ("prefix" not a text, a number that is not a whole number in
    // range, a value type index that names no value) or when `json` is not an object.
    static std::optional<ScaleConfig> fromJson(const Json& json);

    // The stored object: the eight keys in the order above, the value type as its index.
    Json toJson() const;
};

}  // namespace kv
