/*
 * Hands the shared profile tab the service calls and notice keys it works with, and adds the jobs
 * that only printers need. Each job is a plain method that launches a coroutine, whose result
 * arrives later as a state update or a notice. A search carries the number newScan() gave it, and
 * its sink checks that number at each list, so a late list from an older search cannot overwrite a
 * newer one.
 */
#include "features/settings/presentation/bloc/printer_settings_cubit.h"

#include <exception>
#include <utility>

#include <qcoro/qcorotask.h>

#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"

namespace kv {

PrinterSettingsCubit::PrinterSettingsCubit(std::shared_ptr<HardwareService> hardware,
                                           std::shared_ptr<SettingsNotices> notices)
    : ProfileTabCubit(
          std::move(hardware),
          {&HardwareService::getProfiles, &HardwareService::saveProfile, &HardwareService::deleteProfile},
          //% "Profile \"%1\" saved"
          {.saved = KV_TR_NOOP("printer_profile_saved"),
           //% "Profile not saved: %1"
           .notSaved = KV_TR_NOOP("printer_profile_not_saved"),
           //% "Profile deleted"
           .deleted = KV_TR_NOOP("printer_profile_deleted"),
           //% "Profile not deleted: %1"
           .notDeleted = KV_TR_NOOP("printer_profile_not_deleted")},
          std::move(notices)) {}

void PrinterSettingsCubit::loadInstalled() {
    launch(runInstalled());
}

QCoro::Task<> PrinterSettingsCubit::runInstalled() {
    std::vector<HardwareDevice> printers = co_await hardware_->getInstalledPrinters();
    update([&](PrinterTabState& s) { s.installed = std::move(printers); });
}

void PrinterSettingsCubit::testPrint(const PrinterProfile& profile) {
    launch(runTestPrint(profile));
}

// Takes the profile by value: the caller's reference may be gone when the coroutine resumes, and
// the label is still needed for the notice.
QCoro::Task<> PrinterSettingsCubit::runTestPrint(PrinterProfile profile) {
    const QString text = QStringLiteral("TEST PRINT\n") + profile.label + QStringLiteral("\n\n");
    std::optional<QString> failure;
    try {
        co_await hardware_->printTextWithProfile(text, profile);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    // The tab may have closed during the print, and then neither outcome is posted.
    if (isClosed()) co_return;
    if (failure) {
        notices_->post(SettingsNotice::error(kv::tr("print_failed_notice").arg(*failure)));
    } else {
        //% "Test sent to \"%1\""
        notices_->post(SettingsNotice::saved(kv::tr("test_print_sent").arg(profile.label)));
    }
}

void PrinterSettingsCubit::startScan(bool bluetooth) {
    // Clearing the old list before the launch tells a search with no list yet (nothing) from one
    // that found no printers (an empty list).
    update([](PrinterTabState& s) {
        s.scanStarted = true;
        s.found.reset();
    });
    launch(runScan(bluetooth, newScan()));
}

QCoro::Task<> PrinterSettingsCubit::runScan(bool bluetooth, int scan) {
    PrinterListSink sink = [this, scan](const std::vector<HardwareDevice>& devices) {
        // Returning false asks the search to stop; the check comes before the update, so a closed
        // tab's state is left alone.
        if (!isCurrentScan(scan)) return false;
        update([&](PrinterTabState& s) { s.found = devices; });
        return true;
    };
    if (bluetooth) {
        co_await hardware_->scanBluetoothDevices(std::move(sink));
    } else {
        co_await hardware_->scanNetworkPrinters(std::move(sink));
    }
}

void PrinterSettingsCubit::connect(const HardwareDevice& device) {
    // The service and device are passed as parameters because those are copied into the
    // coroutine's frame; captures would die with the temporary lambda.
    launch([](std::shared_ptr<HardwareService> hw, HardwareDevice d) -> QCoro::Task<> {
        co_await hw->connect(std::move(d));
    }(hardware_, device));
}

}  // namespace kv
