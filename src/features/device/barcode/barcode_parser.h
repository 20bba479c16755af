#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "features/device/hardware/scale_config.h"
#include "features/device/hardware/scale_profile.h"

namespace kv {

enum class BarcodeValueType { price, weight };

// "BarcodeValueType.price" or "BarcodeValueType.weight".
QString toString(BarcodeValueType type);

// What a scale barcode carries.
struct ParsedBarcode {
    QString productCode;  // as it stands in the code, leading zeros kept
    double value = 0;     // weight in kilograms or price, decimals applied
    BarcodeValueType valueType = BarcodeValueType::weight;

    bool isWeight() const { return valueType == BarcodeValueType::weight; }
    bool operator==(const ParsedBarcode&) const = default;
};

// Decodes barcodes printed by label scales. No state; nothing throws: a code that does not fit a
// layout gives nothing.
class BarcodeParser {
public:
    // Reads `code` with one layout. The code must have exactly the layout's length and begin with its
    // prefix (an empty prefix fits every code). The value characters must all be ASCII digits, so a
    // sign, a decimal point, spaces or an exponent never pass for a weight or a price. The product
    // code is taken as it stands, whatever its characters. Check digits are not verified.
    static std::optional<ParsedBarcode> parse(const QString& code, const ScaleConfig& config);

    // Tries the layouts of the embedded-barcode profiles in list order; the first that reads the code
    // wins. Profiles of other scales are skipped. An empty list reads the code with the default
    // layout; a non-empty list in which no profile reads it gives nothing.
    static std::optional<ParsedBarcode> parseWithProfiles(const QString& code,
                                                          const std::vector<ScaleProfile>& profiles);
};

}  // namespace kv
