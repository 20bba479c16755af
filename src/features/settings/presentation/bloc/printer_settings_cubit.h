#pragma once

#include <optional>
#include <vector>

#include "features/settings/presentation/bloc/profile_list.h"

namespace kv {

struct PrinterTabState : StoredProfiles<PrinterProfile> {
    // The printers installed on this machine; nothing while they are being asked for.
    std::optional<std::vector<HardwareDevice>> installed;
    bool scanStarted = false;
    // The latest list of the scan shown; nothing until it gives its first list.
    std::optional<std::vector<HardwareDevice>> found;

    bool operator==(const PrinterTabState&) const = default;
};

// The printers tab: the printer profiles with their test print, the installed printers the editor
// offers, and the search for printers on the network and over Bluetooth. The receipt and document
// profiles name the printers receipts and documents go to (see HardwareService::saveProfile). A
// saved profile posts "Profile "<label>" saved", a deleted one "Profile deleted" (or the store's
// error).
class PrinterSettingsCubit : public ProfileTabCubit<PrinterTabState, PrinterProfile> {
public:
    PrinterSettingsCubit(std::shared_ptr<HardwareService> hardware, std::shared_ptr<SettingsNotices> notices);

    // Asks for the installed printers once (the editor offers them).
    void loadInstalled();
    // Prints "TEST PRINT" and the label on the profile's printer; posts "Test sent to "<label>"" or
    // "Print failed: " with the error.
    void testPrint(const PrinterProfile& profile);

    // Starts a search; its lists replace whatever the tab showed. A search that is replaced, or
    // that outlives the dialog, stops at its next list.
    void scanNetwork() { startScan(false); }
    void scanBluetooth() { startScan(true); }
    // Asks whether a found printer answers; the answer is not shown.
    void connect(const HardwareDevice& device);

private:
    QCoro::Task<> runInstalled();
    QCoro::Task<> runTestPrint(PrinterProfile profile);
    QCoro::Task<> runScan(bool bluetooth, int scan);
    void startScan(bool bluetooth);
};

}  // namespace kv
