#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "core/json/json.h"
#include "features/device/hardware/receipt_format.h"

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

// A named printer set up by the user for one printing role, with its paper format.
struct PrinterProfile {
    QString id;
    QString label;
    std::optional<QString> printerId;  // the installed printer's name (installed)
    ReceiptFormat format = ReceiptFormat::mm80;
    PrinterConnectionMode connectionMode = PrinterConnectionMode::installed;
    // networkDirect: IP address or host, optionally with ":port"; printServer: the printer's path;
    // bluetooth: the device address.
    std::optional<QString> address;
    std::optional<int> port;  // TCP port of networkDirect; 9100 when absent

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

    // The stored object: the keys "id", "label", "printerId", "format", "connectionMode",
    // "address", "port" in this order; absent values as null, the enumerations by name.
    Json toJson() const;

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
