#pragma once

#include <QString>

#include <optional>

#include "features/device/hardware/printer_profile.h"

namespace kv {

// What the printer profile editor holds while it is open: one text per field (each mode keeps its
// own), the chosen mode and format and the chosen installed printer.
struct PrinterProfileForm {
    QString name;
    QString ip;
    QString port = QStringLiteral("9100");
    QString serverPath;
    QString btMac;
    PrinterConnectionMode mode = PrinterConnectionMode::installed;
    ReceiptFormat format = ReceiptFormat::mm80;
    std::optional<QString> selectedPrinterId;

    // The editor's fields for a stored profile (or the empty form for a new one): the address goes
    // to the field of the profile's own mode, the others stay empty.
    static PrinterProfileForm from(const std::optional<PrinterProfile>& profile);

    // The profile the editor gives back. Nothing is refused: an empty name is "Unnamed", an address
    // left empty is none, a port that is not a whole number is 9100. A new profile is named
    // "profile_" and `nowMs` (milliseconds since the epoch); an edited one keeps its id.
    PrinterProfile build(const std::optional<PrinterProfile>& original, qint64 nowMs) const;

    bool operator==(const PrinterProfileForm&) const = default;
};

}  // namespace kv
