#pragma once

#include <QString>

#include <optional>

#include "features/device/hardware/scale_profile.h"

namespace kv {

// What the scale profile editor holds while it is open: one text per field (every field is filled
// from the given profile, whatever its mode), the chosen mode, value type and protocol.
struct ScaleProfileForm {
    QString name;
    QString ip;
    QString port = QStringLiteral("8000");
    QString comPort;
    QString baud = QStringLiteral("9600");
    QString prefix = QStringLiteral("21");
    QString length = QStringLiteral("13");
    QString codeStart = QStringLiteral("2");
    QString codeLength = QStringLiteral("5");
    QString valueStart = QStringLiteral("7");
    QString valueLength = QStringLiteral("5");
    QString decimals = QStringLiteral("3");
    ScaleConnectionMode mode = ScaleConnectionMode::embeddedBarcode;
    ScaleValueType valueType = ScaleValueType::weight;
    ScaleProtocol protocol = ScaleProtocol::casAscii;

    static ScaleProfileForm from(const std::optional<ScaleProfile>& profile);

    // The profile the editor gives back. Nothing is refused: an empty name is "Scale", numbers that
    // do not read take their defaults, the address and port are kept only for a network scale and
    // the serial settings only for a serial one; the category filter is always empty. A new scale
    // is named "scale_" and `nowMs`; an edited or found one keeps its id.
    ScaleProfile build(const std::optional<ScaleProfile>& original, qint64 nowMs) const;

    // The line under the layout fields: a code that the layout reads as the value 1, e.g.
    // "Example: 210000001000  →  PLU: 00000  |  weight: 1.000 kg".
    QString barcodeExample() const;

    bool operator==(const ScaleProfileForm&) const = default;
};

// The text trimmed and read as a whole number (a sign allowed); `fallback` when it does not read.
int parseWholeNumber(const QString& text, int fallback);

}  // namespace kv
