#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/device/hardware/hardware_service.h"
#include "features/settings/presentation/bloc/profile_list.h"
#include "features/settings/presentation/bloc/tab_cubit.h"

namespace kv {

struct PrinterTabState {
    LoadStatus status = LoadStatus::loading;
    QString loadError;
    std::vector<PrinterProfile> profiles;
    // The printers installed on this machine; nothing while they are being asked for.
    std::optional<std::vector<HardwareDevice>> installed;
    bool scanStarted = false;
    // The latest list of the scan shown; nothing until it gives its first list.
    std::optional<std::vector<HardwareDevice>> found;

    // Profiles can be added, changed and deleted only once the stored list was read.
    bool canEdit() const { return status == LoadStatus::ready; }

    bool operator==(const PrinterTabState& other) const;
};

// The printers tab: the printer profiles with their test print, the installed printers the editor
// offers, and the search for printers on the network and over Bluetooth. The receipt and document
// profiles name the printers receipts and documents go to (see HardwareService::saveProfile).
class PrinterSettingsCubit : public TabCubit<PrinterTabState> {
public:
    PrinterSettingsCubit(std::shared_ptr<HardwareService> hardware, std::shared_ptr<SettingsNotices> notices);

    void close() override;

    // Reads the stored profiles; an unreadable store marks the tab failed with its error.
    void load();
    // Asks for the installed printers once (the editor offers them).
    void loadInstalled();

    // Stores a profile (new or changed), reads the list again and posts "Profile "<label>" saved",
    // or the store's error. Changes wait for a list that was read.
    void save(const PrinterProfile& profile);
    // Deletes the profiles with this id (the caller has asked the user), reads the list again and
    // posts "Profile deleted", or the store's error.
    void remove(const QString& id);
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
    QCoro::Task<> runScan(bool bluetooth, int generation);
    void startScan(bool bluetooth);

    std::shared_ptr<HardwareService> hardware_;
    std::shared_ptr<SettingsNotices> notices_;
    ProfileList<PrinterProfile> profiles_;
    int scanGeneration_ = 0;
};

}  // namespace kv
