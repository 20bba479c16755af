#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "core/json/json.h"
#include "core/records/record.h"
#include "features/device/hardware/receipt_format.h"
#include "features/device/hardware/stored_kinds.h"

namespace kv {

// How a printer profile reaches its printer. Stored by name.
enum class PrinterConnectionMode {
    installed,      // a printer installed on this machine, chosen by name (`printerId`)
    networkDirect,  // a printer at an IP address or host and a TCP port, spoken to directly
    printServer,    // a printer shared by a print server, given by its path
    bluetooth,      // a Bluetooth printer, given by its address
};

// "installed", "networkDirect", "printServer" or "bluetooth".
QString modeName(PrinterConnectionMode mode);

// The connection mode of a stored name; anything but one of the four names (another text, a
// missing value, null, a number) reads as installed.
PrinterConnectionMode connectionModeFromJson(const Json& value);

namespace device {
using FormatByName = ByName<ReceiptFormat, &receiptFormatName, &receiptFormatFromJson>;
using ModeByName = ByName<PrinterConnectionMode, static_cast<QString (*)(PrinterConnectionMode)>(&modeName),
                          &connectionModeFromJson>;
}  // namespace device

// clang-format off
#define KV_PRINTER_PROFILE_FIELDS(X) \
    X(id,             records::Text,        "id",             required, {}) \
    X(label,          records::Text,        "label",          required, {}) \
    X(printerId,      records::Text,        "printerId",      optional, {}) \
    X(format,         device::FormatByName, "format",         orDefault(ReceiptFormat::mm80), {}) \
    X(connectionMode, device::ModeByName,   "connectionMode", orDefault(PrinterConnectionMode::installed), {}) \
    X(address,        records::Text,        "address",        optional, {}) \
    X(port,           device::Int,          "port",           optional, {})
// clang-format on

// A named printer set up by the user for one printing role, with its paper format. `printerId`:
// the installed printer's name (installed). `address`: networkDirect, an IP address or host,
// optionally with ":port"; printServer, the printer's path; bluetooth, the device address. `port`:
// the TCP port of networkDirect, 9100 when absent. Stored as the seven keys in this order, absent
// values as null, the enumerations by name.
struct PrinterProfile {
    KV_DESCRIBED_RECORD(PrinterProfile, KV_PRINTER_PROFILE_FIELDS)
    static constexpr records::Reading reading{"The printer profile"};

    static constexpr int kDefaultRawPort = 9100;
    // The two printing roles the terminal prints by: the profile "receipt" names the printer of raw
    // receipts ("preferred_printer_id"), the profile "document" the printer of A4 and A5 text
    // ("document_printer_id").
    static constexpr auto kReceiptId = "receipt";
    static constexpr auto kDocumentId = "document";

    // installed: a printer name is set; every other mode: an address is set.
    bool isConfigured() const;

    // What names the profile's printer to the print command: installed, the printer name (may be
    // absent or empty); networkDirect, nothing without an address, the address as it stands when it
    // holds a ":", otherwise the address, ":" and the port (9100 when absent); printServer and
    // bluetooth, the address.
    std::optional<QString> effectivePrinterId() const;

    // Reads one stored object. "id" and "label" must be texts; "printerId" and "address" texts or
    // null; "port" a whole JSON number or null (9100.0 and "9100" do not read). A format or mode
    // that names no value (in exactly this spelling) reads as mm80 or installed. Gives nothing when
    // the object does not read.
    static std::optional<PrinterProfile> fromJson(const Json& json);

    // "receipt" ("Receipt Printer", mm80) and "document" ("Document Printer", a4), both installed
    // printers with no printer chosen yet.
    static std::vector<PrinterProfile> defaults();
};

}  // namespace kv
