#pragma once

#include <QString>

#include <optional>

#include "core/json/json.h"
#include "core/records/record.h"
#include "features/device/hardware/stored_kinds.h"

namespace kv {

// What the value digits of a scale barcode mean. Stored by index: weight 0, price 1.
enum class ScaleValueType { weight = 0, price = 1 };

namespace device {
using ValueTypeIndex = Index<ScaleValueType, ScaleValueType::price>;
}  // namespace device

// clang-format off
#define KV_SCALE_CONFIG_FIELDS(X)                                                         \
    X(prefix,            records::Text,          "prefix",            orDefault("21"), {}) \
    X(length,            device::Int,            "length",            orDefault(13),   {}) \
    X(productCodeStart,  device::Int,            "productCodeStart",  orDefault(2),    {}) \
    X(productCodeLength, device::Int,            "productCodeLength", orDefault(5),    {}) \
    X(valueStart,        device::Int,            "valueStart",        orDefault(7),    {}) \
    X(valueLength,       device::Int,            "valueLength",       orDefault(5),    {}) \
    X(decimals,          device::Int,            "decimals",          orDefault(3),    {}) \
    X(valueType,         device::ValueTypeIndex, "valueType",         orDefault(ScaleValueType::weight), {})
// clang-format on

// The layout of a scale barcode: where the product code and the value sit in the scanned text.
// Positions count characters from 0. The defaults are the common 13-digit label layout: prefix "21",
// a 5-digit product code at 2, a 5-digit weight in grams at 7; the check digit at 12 is not read.
// `decimals`: the value is the number in the value digits divided by 10 to this power. Stored as
// the eight keys in this order, the value type as its index.
struct ScaleConfig {
    KV_DESCRIBED_RECORD(ScaleConfig, KV_SCALE_CONFIG_FIELDS)
    static constexpr records::Reading reading{"The scale layout"};

    // Reads the stored object; a missing or null key keeps its default. Gives nothing when a key
    // holds the wrong kind of value ("prefix" not a text, a number that is not a whole number in
    // range, a value type index that names no value) or when `json` is not an object.
    static std::optional<ScaleConfig> fromJson(const Json& json);
};

}  // namespace kv
